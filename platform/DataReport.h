#pragma once
// The report engine: one instance of a banded report layout (ReportLayout.h),
// the settings a print procedure gives it, its pages and its print call.
//
// Run-time state: every section and control carries the design values of the
// layout, which the procedures change (DataField, Caption, Visible, ForeColor,
// Top, Left, margins). restoreDesign() puts all of it back, the data source
// included; each print run calls it first, so nothing of an earlier run
// decides the outcome of the next one.
//
// Pages: the report header prints once at the top of the first page, above
// the page header, which prints at the top of every page, one detail band per row in the data
// source's order (from its first row), and the report footer after the last
// row; the page footer stands at the foot of every page. A band never splits:
// one that does not fit below the previous one starts a new page, so a band
// taller than half the page prints one row per page. A section's pageBreak
// forces a new page before or after each of its bands. A hidden section takes
// no room. Text boxes of headers and footers show the fields of the page's
// first (headers) or last (footers) row. With no rows the report prints one page of headers
// and footers.
//
// Painting: paintPage() paints one page on any painter (printer, PDF writer,
// image). The painter's origin is the top-left corner of the paper (a printer
// or PDF writer in full-page mode, as pageLayout() sets it), its unit the
// device pixel at `resolution` dots per inch; the engine places the bands
// inside its margins. Twips turn into device units only here, fonts are sized
// in points, so a page looks the same at every resolution. The designed
// Windows fonts paint as Liberation (mappedFontFamily). A print lays its pages
// out once and keeps, for each control, its last text laid out in the size it
// printed in: a caption, or a value the next sheet repeats, is drawn again
// without being formatted, shaped or fitted anew, and the cost of a print
// grows with its pages alone.
//
// Refusal: a report that is wider than the paper between the left and right
// margins, or a band (with the page header and footer) taller than the paper
// between the top and bottom margins, would be clipped. printReport() refuses
// it before the print dialog by throwing ReportError (Kind::DoesNotFit) whose message
// is fitProblem()'s (W, H, P whole twips):
//   "Raportul are W twips latime, iar intre marginile din stinga si din
//    dreapta ale hirtiei sunt doar P twips."
//   "Sectiunea S are H twips inaltime impreuna cu antetul si subsolul paginii,
//    iar intre marginile de sus si de jos ale hirtiei sunt doar P twips."
// so that the caller reports it like any other failed print, and can say
// where its margins are set.
//
// Text: a text box prints all of its text inside its box. Where the text does
// not fit in the box's font, it prints in the largest smaller one that holds
// it, in quarter points down to 6 pt, as a PDF form field's automatic size
// does: first with its words whole, then (a number aside) breaking a word
// longer than the box. A text that does not fit even at 6 pt prints in the
// box's font the lines that fit wholly within its height and none of the
// rest, so its data never runs over a neighbouring box. A number (a text box's
// numeric value, a caption set from a number) never breaks across lines: one
// that does not fit its text box even at 6 pt shows "#" across the box, never
// a part of its digits. A label keeps the form's font and prints every line
// that starts inside its box.
//
// Errors: a section or control that the layout does not hold, a property that
// the control's kind lacks, a bound column that the data source lacks, or a
// printer that cannot be written throws ReportError.
#include "platform/ReportDataSource.h"
#include "platform/ReportLayout.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;

namespace platform {

class ReportControl {
public:
    explicit ReportControl(const ReportControlDesign &design) : state_(design) {}

    QString name() const { return state_.name; }
    ReportControlKind kind() const { return state_.kind; }

    // Text boxes.
    QString dataField() const;
    void setDataField(const QString &column);
    // Labels. A number shows as its number text (Variant.h), Null and Empty as "".
    QString caption() const;
    void setCaption(const Variant &caption);

    bool visible() const { return state_.visible; }
    void setVisible(bool visible) { state_.visible = visible; }

    // The platform's colour value 0x00BBGGRR: 0 black, 0xFFFFFF white (labels
    // and text boxes).
    quint32 foreColor() const;
    void setForeColor(quint32 platformColor);

    int left() const { return state_.left; }
    int top() const { return state_.top; }
    int width() const { return state_.width; }
    int height() const { return state_.height; }
    void setLeft(int twips) { state_.left = twips; }
    void setTop(int twips) { state_.top = twips; }

    const ReportControlDesign &state() const { return state_; }

private:
    ReportControlDesign state_;
};

class ReportSection {
public:
    explicit ReportSection(const ReportSectionDesign &design);

    QString name() const { return name_; }
    ReportSectionKind kind() const { return kind_; }
    int height() const { return height_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    ReportPageBreak pageBreak() const { return pageBreak_; }

    int controlCount() const { return int(controls_.size()); }
    // Position 1..controlCount(); throws ReportError outside.
    ReportControl &control(int position);
    const ReportControl &control(int position) const;
    // Without regard to case; throws ReportError when absent.
    ReportControl &control(const QString &name);
    const ReportControl &control(const QString &name) const;
    ReportControl *findControl(const QString &name);
    const ReportControl *findControl(const QString &name) const;

private:
    QString name_;
    ReportSectionKind kind_;
    int height_;
    bool visible_;
    ReportPageBreak pageBreak_;
    std::vector<ReportControl> controls_;
};

class DataReport {
public:
    explicit DataReport(ReportLayout layout);
    // Loads the layout from a file or Qt resource; throws ReportError.
    explicit DataReport(const QString &layoutPath);

    const ReportLayout &layout() const { return layout_; }
    QString name() const { return layout_.name; }
    int width() const { return layout_.width; }

    // Every section, control, margin and the page setup back to the design;
    // drops the data source.
    void restoreDesign();

    int sectionCount() const { return int(sections_.size()); }
    // Without regard to case; throws ReportError when absent.
    ReportSection &section(const QString &name);
    const ReportSection &section(const QString &name) const;
    ReportSection *findSection(const QString &name);
    const ReportSection *findSection(const QString &name) const;
    ReportSection &section(int position);   // 1..sectionCount(), in print order

    void setDataSource(ReportDataSource source);
    const ReportDataSource &dataSource() const { return data_; }

    // Margins in twips.
    void setTopMargin(int twips) { margins_[0] = twips; }
    void setBottomMargin(int twips) { margins_[1] = twips; }
    void setLeftMargin(int twips) { margins_[2] = twips; }
    void setRightMargin(int twips) { margins_[3] = twips; }
    int topMargin() const { return margins_[0]; }
    int bottomMargin() const { return margins_[1]; }
    int leftMargin() const { return margins_[2]; }
    int rightMargin() const { return margins_[3]; }

    // Paper and orientation (design state: A4, portrait).
    void setPaperSize(QPageSize::PageSizeId paper) { paper_ = paper; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    // The one page layout of a print: paper, orientation and our margins, in
    // full-page mode (the painter's origin is the paper's corner; the margins
    // are kept exactly as given, not raised to a printer's minimum).
    QPageLayout pageLayout() const;

    // Checks the bindings against the data source now (throws ReportError);
    // pages are always laid out from the current state when asked for.
    void refresh() const;

    // Empty when the report fits the page layout, else the refusal's text.
    QString fitProblem(const QPageLayout &page) const;
    QString fitProblem() const { return fitProblem(pageLayout()); }

    // Pages for pageLayout() (or the given one).
    int pageCount() const;
    int pageCount(const QPageLayout &page) const;
    // Paints page pageIndex (0-based) laid out for pageLayout() (or the given one).
    void paintPage(QPainter &painter, int pageIndex, qreal resolution) const;
    void paintPage(QPainter &painter, int pageIndex, qreal resolution,
                   const QPageLayout &page) const;

    // Checks the bindings and the fit, shows the print dialog
    // (Dialogs::printDialog) for a printer set to pageLayout() (or, where its
    // driver refuses those margins, to our paper and orientation), and prints
    // the pages the dialog asks for (all, or its range). After the dialog:
    // a printer that does not hold our paper in our orientation is refused
    // with ReportError (PrintFailed, a Romanian reason naming both papers);
    // when the form reaches nearer to an edge of the paper than the printer
    // prints, a yes/no box (no title, exclamation icon) names each such side
    // ("jos: formularul ajunge la 10,77 mm de marginea hirtiei, dar imprimanta
    // nu tipareste mai aproape de 12,7 mm.") and asks whether to print anyway.
    // Returns false when the dialog was cancelled or the warning answered No;
    // throws ReportError on a binding, paper or printer failure and when the
    // report does not fit (see Refusal).
    bool printReport();
    // Paints the pages onto a printer already set up (no dialog, no message),
    // laid out for pageLayout() from the paper's corner in full-page mode,
    // whatever margins the printer kept; throws ReportError when the printer
    // does not hold our paper and orientation or cannot be written.
    void printTo(QPrinter &printer) const;

    struct Band;       // a section printed at a place of a page
    struct Page;

private:
    class PagePainter;   // the painting of one print run's pages

    std::vector<Page> paginate(const QPageLayout &page) const;
    // Empty when the printer holds our paper in our orientation, else why not.
    QString paperProblem(const QPrinter &printer) const;
    // What the visible controls of every page cover, in twips from the paper's corner.
    QRectF formArea(const QPageLayout &page) const;
    // Empty when the printer reaches every edge of formArea(), else the question.
    QString marginWarning(const QPrinter &printer, const QPageLayout &page) const;
    void requireFit(const QPageLayout &page) const;
    const ReportSection *sectionOfKind(ReportSectionKind kind) const;

    ReportLayout layout_;
    std::vector<ReportSection> sections_;
    ReportDataSource data_;
    int margins_[4] = {1440, 1440, 1440, 1440};   // top, bottom, left, right
    QPageSize::PageSizeId paper_ = QPageSize::A4;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

} // namespace platform
