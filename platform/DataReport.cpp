#include "platform/DataReport.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {

// One section at its place on a page. The detail section gets one band per data row, the page
// header and footer one per page they appear on, so a band refers to its section by index and
// holds no copy.
struct DataReport::Band {
    int section = 0;    // index into sections_
    int row = -1;       // the data row whose fields it shows; -1: none
    double y = 0;       // twips below the top margin
};

// Bands are painted in this order, so where two overlap the later one lies on top.
struct DataReport::Page {
    std::vector<Band> bands;
};

namespace {

QString kindName(ReportControlKind kind)
{
    switch (kind) {
    case ReportControlKind::Label: return QStringLiteral("Eticheta");
    case ReportControlKind::TextBox: return QStringLiteral("Caseta de text");
    case ReportControlKind::Line: return QStringLiteral("Linia");
    case ReportControlKind::Shape: return QStringLiteral("Forma");
    }
    return {};
}

[[noreturn]] void wrongKind(const ReportControlDesign &c, const QString &property)
{
    throw ReportError(ReportError::Kind::WrongKind,
                      QStringLiteral("%1 \"%2\" nu are proprietatea %3.")
                          .arg(kindName(c.kind), c.name, property));
}

// A page in twips. The paper comes from its millimetres (A4 is 11905.5 x
// 16837.8 twips; its size in whole points is rounded), the margins from points,
// which hold our whole twips exactly.
struct Geometry {
    double paperWidth = 0, paperHeight = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    double contentWidth() const { return paperWidth - left - right; }
    double contentHeight() const { return paperHeight - top - bottom; }
};

Geometry geometryOf(const QPageLayout &page)
{
    Geometry g;
    // The page size is given upright whatever the orientation is, so landscape swaps the sides
    // here: A4 becomes 16837.8 wide and 11905.5 high.
    QSizeF mm = page.pageSize().size(QPageSize::Millimeter);
    if (page.orientation() == QPageLayout::Landscape)
        mm.transpose();
    g.paperWidth = mm.width() * 1440.0 / 25.4;
    g.paperHeight = mm.height() * 1440.0 / 25.4;
    const QMarginsF m = page.margins(QPageLayout::Point);
    // A point is 20 twips: a margin of 36 points is 720.
    g.left = m.left() * 20.0;
    g.top = m.top() * 20.0;
    g.right = m.right() * 20.0;
    g.bottom = m.bottom() * 20.0;
    return g;
}

Qt::PenStyle penStyle(ReportBorderStyle style)
{
    switch (style) {
    case ReportBorderStyle::None: return Qt::NoPen;
    case ReportBorderStyle::Solid: return Qt::SolidLine;
    case ReportBorderStyle::Dash: return Qt::DashLine;
    case ReportBorderStyle::Dot: return Qt::DotLine;
    case ReportBorderStyle::DashDot: return Qt::DashDotLine;
    case ReportBorderStyle::DashDotDot: return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

QPen borderPen(const ReportControlDesign &c)
{
    QPen pen(c.borderColor);
    pen.setStyle(penStyle(c.borderStyle));
    // Qt draws a pen of width 0 one device pixel wide at any scale, so the rule would get thinner
    // as the resolution rises. One twip is the least width here.
    pen.setWidthF(std::max(1, c.lineWidth));
    // Square caps close the corners where two rules of the form meet.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The painter works in twips; a font sized in "pixels" of that space is its
// size in points times 20, whatever the device's resolution. Hinting would
// snap glyphs to device pixels and make line breaks differ between 300 and
// 1200 dpi, so it is off.
QFont paintFont(const ReportFont &f, int pixels)
{
    QFont font(mappedFontFamily(f.family));
    font.setPixelSize(pixels);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    // A missing Liberation font would be replaced silently by one of other
    // metrics, and the form's texts would no longer fit their boxes.
    static QSet<QString> checked;
    if (!checked.contains(font.family())) {
        checked.insert(font.family());
        const QString got = QFontInfo(font).family();
        if (got.compare(font.family(), Qt::CaseInsensitive) != 0)
            qWarning("Report font \"%s\" is not installed; \"%s\" prints instead", qPrintable(font.family()),
                     qPrintable(got));
    }
    return font;
}

int pixelsOf(double points) { return std::max(1, qRound(points * 20.0)); }

// The fonts of one print run, each built once (a copy shares its data).
class Fonts {
public:
    QFont at(const ReportFont &f, double points)
    {
        const Key key{f.family, pixelsOf(points), f.bold, f.italic, f.underline};
        auto it = fonts_.find(key);
        if (it == fonts_.end())
            it = fonts_.insert(key, paintFont(f, key.pixels));
        return *it;
    }

private:
    struct Key {
        QString family;
        int pixels;
        bool bold, italic, underline;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed)
        {
            return qHashMulti(seed, k.family, k.pixels, k.bold, k.italic, k.underline);
        }
    };
    QHash<Key, QFont> fonts_;
};

QString booleanText(const ReportBooleanFormat &f, const Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return f.nullText;
    // A number other than 0 counts as true, so both 1 and -1 give trueText.
    if (value.isNumber())
        return value.number() != 0.0 ? f.trueText : f.falseText;
    const QString t = value.text().trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return f.trueText;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return f.falseText;
    // A number held as text follows the same rule as a real number. What is neither true, false
    // nor a number prints as it stands, with its outer spaces.
    if (const auto n = regionalNumber(t))
        return *n != 0.0 ? f.trueText : f.falseText;
    return value.text();
}

// Twips a line may pass its box's foot (or a text its box's side) by and
// still count as inside: the designed boxes are whole twips, a line is not.
constexpr double kFitSlack = 0.01;

// A text box's text shrinks to fit, as a PDF form field's automatic size does,
// in quarter points down to this size; below it a text is no longer read.
constexpr double kSmallestPoints = 6.0;
constexpr double kPointStep = 0.25;

// A text laid out in one font from the top of its box: each paragraph (the
// text's own line ends, CR LF, LF or CR as the database holds them, always
// break) is a layout of its own, its lines placed one under the other. It
// draws its first `shown` lines, all of them unless told otherwise.
class TextBlock {
public:
    TextBlock(const QString &text, const QFont &font, const QTextOption &option, double width)
    {
        qsizetype from = 0;
        for (;;) {
            qsizetype end = from;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            auto &layout = paragraphs_.emplace_back(std::make_unique<QTextLayout>(text.mid(from, end - from), font));
            layout->setTextOption(option);
            // Kept after the layout: drawing would shape the text again, and
            // a block is drawn on every page that shows the same text.
            layout->setCacheEnabled(true);
            layout->beginLayout();
            for (;;) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(width);
                line.setPosition(QPointF(0, height_));
                height_ += line.height();
                widest_ = std::max(widest_, line.naturalTextWidth());
                ++shown_;
            }
            layout->endLayout();
            if (end == text.size())
                break;
            from = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        }
    }

    double height() const { return height_; }
    double widest() const { return widest_; }
    // All of it within a box of this size.
    bool fits(double width, double height) const
    {
        return height_ <= height + kFitSlack && widest_ <= width + kFitSlack;
    }

    // Draws only the lines before the first that fails `keep`.
    template <typename Keep>
    void keepLines(Keep keep)
    {
        int n = 0;
        for (const auto &layout : paragraphs_)
            for (int i = 0; i < layout->lineCount() && n < shown_; ++i, ++n)
                if (!keep(layout->lineAt(i)))
                    shown_ = n;
    }

    void draw(QPainter &painter, const QPointF &at) const
    {
        int n = 0;
        for (const auto &layout : paragraphs_)
            for (int i = 0; i < layout->lineCount() && n < shown_; ++i, ++n)
                layout->lineAt(i).draw(&painter, at);
    }

private:
    std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
    double height_ = 0;
    double widest_ = 0;
    int shown_ = 0;
};

QTextOption textOption(const ReportControlDesign &c, QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    option.setUseDesignMetrics(true);
    switch (c.alignment) {
    case ReportAlignment::Left: option.setAlignment(Qt::AlignLeft); break;
    case ReportAlignment::Right: option.setAlignment(Qt::AlignRight); break;
    case ReportAlignment::Center: option.setAlignment(Qt::AlignHCenter); break;
    }
    return option;
}

// The text laid out in the largest size, from its box's down to
// kSmallestPoints in quarter points, that holds all of it in the box with the
// given wrapping; nullopt when none does.
std::optional<TextBlock> fitted(const ReportControlDesign &c, const QString &text, QTextOption::WrapMode wrap,
                                Fonts &fonts)
{
    const QTextOption option = textOption(c, wrap);
    const double height = std::max(1, c.height);
    auto at = [&](double points) { return TextBlock(text, fonts.at(c.font, points), option, c.width); };
    TextBlock design = at(c.font.pointSize);
    if (design.fits(c.width, height))
        return design;
    // The sizes of the grid below the box's own: 0 is the smallest.
    const int sizes = int(std::ceil((c.font.pointSize - kSmallestPoints) / kPointStep - 1e-9));
    if (sizes <= 0)
        return std::nullopt;
    auto points = [](int step) { return kSmallestPoints + step * kPointStep; };
    // A text's lines grow with its size, and where it wraps, its area too:
    // the first size tried is the one that would shrink the design's overflow
    // away, and the search goes up or down from there.
    double scale = 1;
    if (design.height() > height)
        scale = wrap == QTextOption::NoWrap ? height / design.height() : std::sqrt(height / design.height());
    if (design.widest() > c.width)
        scale = std::min(scale, c.width / design.widest());
    int step = std::clamp(int(std::floor((c.font.pointSize * scale - kSmallestPoints) / kPointStep)), 0, sizes - 1);
    TextBlock guess = at(points(step));
    if (guess.fits(c.width, height)) {
        for (; step + 1 < sizes; ++step) {
            TextBlock larger = at(points(step + 1));
            if (!larger.fits(c.width, height))
                break;
            guess = std::move(larger);
        }
        return guess;
    }
    while (step-- > 0) {
        TextBlock smaller = at(points(step));
        if (smaller.fits(c.width, height))
            return smaller;
    }
    return std::nullopt;
}

// How a text prints in its control; `number`: the text is a number's, which
// never breaks across lines.
TextBlock layText(const ReportControlDesign &c, const QString &text, bool number, Fonts &fonts)
{
    const double bottom = std::max(1, c.height);
    const QTextOption::WrapMode designWrap =
        number || !c.wordWrap ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
    const QFont font = fonts.at(c.font, c.font.pointSize);

    // A label's caption is the form's own wording, in the form's font: every
    // line that starts inside its box prints.
    if (c.kind == ReportControlKind::Label) {
        TextBlock block(text, font, textOption(c, designWrap), c.width);
        block.keepLines([&](const QTextLine &line) { return line.y() < bottom; });
        return block;
    }

    // A text box prints all of what was typed, in a smaller font where its own
    // does not hold it: first without breaking a word, then (a number aside)
    // breaking one where it is longer than the box.
    if (number || !c.wordWrap) {
        if (std::optional<TextBlock> block = fitted(c, text, QTextOption::NoWrap, fonts))
            return std::move(*block);
    } else {
        for (const QTextOption::WrapMode wrap : {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere})
            if (std::optional<TextBlock> block = fitted(c, text, wrap, fonts))
                return std::move(*block);
    }

    // Not even the smallest size holds it. A number is never printed in part:
    // its box is filled with "#", as a spreadsheet's too narrow cell shows.
    // Any other text keeps its font and prints the lines that fit wholly
    // under its box's top, so it never runs over the next box of the form.
    if (number) {
        const int marks = std::max(1, int((c.width + kFitSlack) / QFontMetricsF(font).horizontalAdvance(u'#')));
        return TextBlock(QString(marks, u'#'), font, textOption(c, QTextOption::NoWrap), c.width);
    }
    TextBlock block(text, font, textOption(c, designWrap), c.width);
    block.keepLines([&](const QTextLine &line) { return line.y() + line.height() <= bottom + kFitSlack; });
    return block;
}

// A label's or text box's background and frame.
void paintFrame(QPainter &painter, const ReportControlDesign &c, const QPointF &at)
{
    const QRectF box(at, QSizeF(c.width, c.height));
    if (c.backOpaque)
        painter.fillRect(box, c.backColor);
    if (c.borderStyle != ReportBorderStyle::None) {
        painter.setPen(borderPen(c));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

// Two values that format alike: the same kind and the same text or bits.
bool sameValue(const Variant &a, const Variant &b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.isNumber())
        return std::bit_cast<quint64>(a.number()) == std::bit_cast<quint64>(b.number());
    return !a.isText() || a.text() == b.text();
}

void paintLine(QPainter &painter, const ReportControlDesign &c, const QPointF &at)
{
    if (c.borderStyle == ReportBorderStyle::None)
        return;
    painter.setPen(borderPen(c));
    // A box gives two possible diagonals: slantUp runs from bottom left to top right, otherwise
    // the line goes from top left to bottom right. A height of 0 gives a level line either way.
    const QPointF a = c.slantUp ? at + QPointF(0, c.height) : at;
    const QPointF b = c.slantUp ? at + QPointF(c.width, 0) : at + QPointF(c.width, c.height);
    painter.drawLine(a, b);
}

void paintShape(QPainter &painter, const ReportControlDesign &c, const QPointF &at)
{
    QRectF r(at, QSizeF(c.width, c.height));
    if (c.shape == ReportShape::Square || c.shape == ReportShape::Circle
        || c.shape == ReportShape::RoundedSquare) {
        // These shapes take the shorter side and sit in the middle of the box. In a box of 600 by
        // 400 the side is 400, with 100 left free on either side.
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    // NoPen has to be set outright, or the outline would be drawn with the pen of the control
    // painted before.
    painter.setPen(c.borderStyle == ReportBorderStyle::None ? QPen(Qt::NoPen) : borderPen(c));
    painter.setBrush(c.backOpaque ? QBrush(c.backColor) : QBrush(Qt::NoBrush));
    switch (c.shape) {
    case ReportShape::Rectangle:
    case ReportShape::Square:
        painter.drawRect(r);
        break;
    case ReportShape::Oval:
    case ReportShape::Circle:
        painter.drawEllipse(r);
        break;
    case ReportShape::RoundedRectangle:
    case ReportShape::RoundedSquare: {
        // The corner radius is a tenth of the shorter side: 40 for a shape of 600 by 400.
        const double radius = std::min(r.width(), r.height()) / 10.0;
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    }
}

} // namespace

// ---- controls and sections --------------------------------------------------

QString ReportControl::dataField() const { return state_.dataField; }

void ReportControl::setDataField(const QString &column)
{
    // The kind is checked here, but not whether the column exists: the data source may be set
    // later, so refresh and paintPage look that up.
    if (state_.kind != ReportControlKind::TextBox)
        wrongKind(state_, QStringLiteral("DataField"));
    state_.dataField = column;
}

QString ReportControl::caption() const { return state_.caption; }

void ReportControl::setCaption(const Variant &caption)
{
    if (state_.kind != ReportControlKind::Label)
        wrongKind(state_, QStringLiteral("Caption"));
    // A number becomes the platform's text of it, in the user's separator.
    state_.caption = caption.isNumber() ? numberText(caption.number()) : caption.text();
    state_.captionIsNumber = caption.isNumber();
}

quint32 ReportControl::foreColor() const
{
    const QColor &c = state_.foreColor;
    // The reverse of setForeColor: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

void ReportControl::setForeColor(quint32 platformColor)
{
    if (state_.kind != ReportControlKind::Label && state_.kind != ReportControlKind::TextBox)
        wrongKind(state_, QStringLiteral("ForeColor"));
    // The platform's colour value holds blue in its high byte, red in its low one.
    state_.foreColor = QColor(int(platformColor & 0xFF), int((platformColor >> 8) & 0xFF),
                              int((platformColor >> 16) & 0xFF));
}

ReportSection::ReportSection(const ReportSectionDesign &design)
    : name_(design.name), kind_(design.kind), height_(design.height), visible_(design.visible),
      pageBreak_(design.pageBreak)
{
    // The controls are copies of the design's, so changing one at run time leaves the layout as it
    // was for restoreDesign.
    controls_.reserve(design.controls.size());
    for (const auto &c : design.controls)
        controls_.emplace_back(c);
}

ReportControl &ReportSection::control(int position)
{
    // The const version does the lookup for both. Casting const away is sound because this
    // overload can be called just on a section that is not const itself.
    return const_cast<ReportControl &>(std::as_const(*this).control(position));
}

const ReportControl &ReportSection::control(int position) const
{
    if (position < 1 || position > controlCount())
        throw ReportError(ReportError::Kind::UnknownName,
                          QStringLiteral("Sectiunea \"%1\" nu are niciun control pe pozitia %2 (are %3).")
                              .arg(name_)
                              .arg(position)
                              .arg(controlCount()));
    return controls_[std::size_t(position - 1)];
}

const ReportControl *ReportSection::findControl(const QString &name) const
{
    // Where two controls have equal names, the first in the section's order is found. A missing
    // name gives nullptr here, while control() throws.
    for (const auto &c : controls_)
        if (reportNamesEqual(c.name(), name))
            return &c;
    return nullptr;
}

ReportControl *ReportSection::findControl(const QString &name)
{
    return const_cast<ReportControl *>(std::as_const(*this).findControl(name));
}

const ReportControl &ReportSection::control(const QString &name) const
{
    if (const ReportControl *c = findControl(name))
        return *c;
    throw ReportError(ReportError::Kind::UnknownName,
                      QStringLiteral("Sectiunea \"%1\" nu are controlul \"%2\".").arg(name_, name));
}

ReportControl &ReportSection::control(const QString &name)
{
    return const_cast<ReportControl &>(std::as_const(*this).control(name));
}

// ---- the report ---------------------------------------------------------------

DataReport::DataReport(ReportLayout layout) : layout_(std::move(layout))
{
    restoreDesign();
}

DataReport::DataReport(const QString &layoutPath) : DataReport(ReportLayout::load(layoutPath)) {}

void DataReport::restoreDesign()
{
    // Clearing the vector ends the life of the old sections and controls. References and pointers
    // to them taken earlier must not be used after this.
    sections_.clear();
    sections_.reserve(layout_.sections.size());
    for (const auto &s : layout_.sections)
        sections_.emplace_back(s);
    // The data source goes as well, so it has to be set again before the next print.
    data_ = ReportDataSource();
    // The array holds top, bottom, left and right, in that order; pageLayout reorders them for Qt.
    margins_[0] = layout_.topMargin;
    margins_[1] = layout_.bottomMargin;
    margins_[2] = layout_.leftMargin;
    margins_[3] = layout_.rightMargin;
    paper_ = QPageSize::A4;
    orientation_ = QPageLayout::Portrait;
}

const ReportSection *DataReport::findSection(const QString &name) const
{
    // The first section with an equal name is taken, and nullptr means there is none. section()
    // turns that into an error naming the report.
    for (const auto &s : sections_)
        if (reportNamesEqual(s.name(), name))
            return &s;
    return nullptr;
}

ReportSection *DataReport::findSection(const QString &name)
{
    return const_cast<ReportSection *>(std::as_const(*this).findSection(name));
}

const ReportSection &DataReport::section(const QString &name) const
{
    if (const ReportSection *s = findSection(name))
        return *s;
    throw ReportError(ReportError::Kind::UnknownName,
                      QStringLiteral("Raportul \"%1\" nu are sectiunea \"%2\".").arg(layout_.name, name));
}

ReportSection &DataReport::section(const QString &name)
{
    return const_cast<ReportSection &>(std::as_const(*this).section(name));
}

ReportSection &DataReport::section(int position)
{
    if (position < 1 || position > sectionCount())
        throw ReportError(ReportError::Kind::UnknownName,
                          QStringLiteral("Raportul \"%1\" nu are nicio sectiune pe pozitia %2.")
                              .arg(layout_.name)
                              .arg(position));
    return sections_[std::size_t(position - 1)];
}

void DataReport::setDataSource(ReportDataSource source) { data_ = std::move(source); }

QPageLayout DataReport::pageLayout() const
{
    // Twips are twentieths of a point, so the margins carry over exactly.
    const QMarginsF margins(margins_[2] / 20.0, margins_[0] / 20.0, margins_[3] / 20.0,
                            margins_[1] / 20.0);
    // QMarginsF takes left, top, right and bottom. The smallest margins are given as 0, so that a
    // printer's own unprintable edge does not enter into the layout at this stage.
    QPageLayout page(QPageSize(paper_), orientation_, margins, QPageLayout::Point,
                     QMarginsF(0, 0, 0, 0));
    page.setMode(QPageLayout::FullPageMode);
    return page;
}

void DataReport::refresh() const
{
    if (data_.columns.isEmpty() && data_.rows.empty())
        return;   // no data source: nothing to check a binding against
    for (const auto &s : sections_) {
        for (int i = 1; i <= s.controlCount(); ++i) {
            const ReportControl &c = s.control(i);
            if (c.kind() != ReportControlKind::TextBox || c.dataField().isEmpty())
                continue;
            if (!data_.hasColumn(c.dataField()))
                throw ReportError(ReportError::Kind::UnknownColumn,
                                  QStringLiteral("Campul \"%1\" al casetei de text \"%2\" nu este o "
                                                 "coloana a sursei de date.")
                                      .arg(c.dataField(), c.name()));
        }
    }
}

const ReportSection *DataReport::sectionOfKind(ReportSectionKind kind) const
{
    for (const auto &s : sections_)
        if (s.kind() == kind)
            return s.visible() ? &s : nullptr;
    return nullptr;
}

QString DataReport::fitProblem(const QPageLayout &page) const
{
    const Geometry g = geometryOf(page);
    const double width = g.contentWidth();
    const double height = g.contentHeight();
    // Half a twip of slack: the paper's size in points is not a whole number of twips.
    if (layout_.width > width + 0.5)
        return QStringLiteral("Raportul are %1 twips latime, iar intre marginile din stinga si din dreapta "
                              "ale hirtiei sunt doar %2 twips.")
            .arg(layout_.width)
            .arg(qFloor(width + 0.5));
    const ReportSection *ph = sectionOfKind(ReportSectionKind::PageHeader);
    const ReportSection *pf = sectionOfKind(ReportSectionKind::PageFooter);
    const int frame = (ph ? ph->height() : 0) + (pf ? pf->height() : 0);
    for (const auto &s : sections_) {
        if (!s.visible())
            continue;
        const bool framed = s.kind() == ReportSectionKind::PageHeader
                            || s.kind() == ReportSectionKind::PageFooter;
        const int needed = framed ? frame : frame + s.height();
        if (needed > height + 0.5)
            return QStringLiteral("Sectiunea %1 are %2 twips inaltime impreuna cu antetul si subsolul "
                                  "paginii, iar intre marginile de sus si de jos ale hirtiei sunt doar %3 twips.")
                .arg(s.name())
                .arg(needed)
                .arg(qFloor(height + 0.5));
    }
    return {};
}

std::vector<DataReport::Page> DataReport::paginate(const QPageLayout &page) const
{
    // Vertical positions count from the top margin, so 0 is the first usable twip and height the
    // last.
    const double height = geometryOf(page).contentHeight();
    // sectionOfKind gives addresses inside sections_, so the difference from its start is the
    // index that a band stores.
    auto indexOf = [this](const ReportSection *s) { return int(s - sections_.data()); };
    const ReportSection *rh = sectionOfKind(ReportSectionKind::ReportHeader);
    const ReportSection *ph = sectionOfKind(ReportSectionKind::PageHeader);
    const ReportSection *detail = sectionOfKind(ReportSectionKind::Detail);
    const ReportSection *pf = sectionOfKind(ReportSectionKind::PageFooter);
    const ReportSection *rf = sectionOfKind(ReportSectionKind::ReportFooter);
    // The lower end for everything but the page footer, whose space is kept free: a height of
    // 15000 with a footer of 500 gives 14500.5. The half twip is the same slack as in fitProblem.
    const double limit = height - (pf ? pf->height() : 0) + 0.5;
    const int rowCount = int(data_.rows.size());

    std::vector<Page> pages;
    double y = 0;
    bool hasContent = false;   // a band other than the page header on this page
    bool pendingBreak = false;
    int lastRow = -1;          // the last detail row placed so far
    // Bands of headers and footers carry row -2 until their page is finished.
    int pageFirstRow = -1;

    auto finishPage = [&]() {
        Page &p = pages.back();
        // Header and footer text boxes show the page's first and last rows.
        const int firstShown = pageFirstRow >= 0 ? pageFirstRow : (lastRow >= 0 ? lastRow : (rowCount ? 0 : -1));
        const int lastShown = lastRow >= 0 ? lastRow : firstShown;
        for (Band &b : p.bands) {
            if (b.row != -2)
                continue;
            const ReportSectionKind k = sections_[std::size_t(b.section)].kind();
            b.row = (k == ReportSectionKind::PageHeader || k == ReportSectionKind::ReportHeader) ? firstShown
                                                                                                : lastShown;
        }
        // The footer stands at the bottom margin however full the page is. Its row is known by
        // now, so it needs no -2.
        if (pf)
            p.bands.push_back({indexOf(pf), lastShown, height - pf->height()});
    };
    auto startPage = [&](bool first) {
        // The page before is finished first, because finishPage reads pageFirstRow, which is
        // cleared below.
        if (!pages.empty())
            finishPage();
        pages.emplace_back();
        y = 0;
        hasContent = false;
        pendingBreak = false;
        pageFirstRow = -1;
        // The report header comes above the page header, and on the first page alone.
        if (first && rh) {
            pages.back().bands.push_back({indexOf(rh), -2, y});
            y += rh->height();
            hasContent = true;
            if (rh->pageBreak() == ReportPageBreak::After || rh->pageBreak() == ReportPageBreak::BeforeAndAfter)
                pendingBreak = true;
        }
        // If the report header asks for a break after itself, it has the first page without a page
        // header. hasContent stays unset for a page header, so a page holding nothing else still
        // counts as empty.
        if (ph && !pendingBreak) {
            pages.back().bands.push_back({indexOf(ph), -2, y});
            y += ph->height();
        }
    };
    auto place = [&](const ReportSection *s, int row) {
        const bool before = s->pageBreak() == ReportPageBreak::Before
                            || s->pageBreak() == ReportPageBreak::BeforeAndAfter;
        // A new page starts for a break left by the section before, a break before this one, or
        // lack of room: with a limit of 14500.5 and y at 14200, a section of 400 would end at
        // 14600. On a page without content the last two don't apply, so an overlong section does
        // not leave a blank page in front of it.
        if (pendingBreak || (before && hasContent) || (hasContent && y + s->height() > limit))
            startPage(false);
        pages.back().bands.push_back({indexOf(s), row, y});
        y += s->height();
        hasContent = true;
        // Header and footer bands come with -2 and must not count as detail rows.
        if (row >= 0) {
            if (pageFirstRow < 0)
                pageFirstRow = row;
            lastRow = row;
        }
        // The break is kept until another section follows, so one after the last section adds no
        // empty page.
        pendingBreak = s->pageBreak() == ReportPageBreak::After
                       || s->pageBreak() == ReportPageBreak::BeforeAndAfter;
    };

    // The first page is made before any data is looked at, so a report without rows still has one
    // page.
    startPage(true);
    if (detail)
        for (int r = 0; r < rowCount; ++r)
            place(detail, r);
    // The report footer follows straight after the last detail row and gets its row from
    // finishPage.
    if (rf)
        place(rf, -2);
    // startPage finishes the page before it, so the last page is left to be finished here.
    finishPage();
    return pages;
}

void DataReport::requireFit(const QPageLayout &page) const
{
    // Clipping the form would lose its data without a word; the caller's own
    // error path tells the user instead, as for any other failed print.
    if (const QString problem = fitProblem(page); !problem.isEmpty())
        throw ReportError(ReportError::Kind::DoesNotFit, problem);
}

int DataReport::pageCount() const { return pageCount(pageLayout()); }

// This lays out the whole report just to count, so a caller in a loop does better to keep the
// result.
int DataReport::pageCount(const QPageLayout &page) const { return int(paginate(page).size()); }

// What one print run keeps while it paints its pages one after the other:
// the pages, laid out once; where each bound column stands in the rows; the
// fonts; and for each control the last text it printed, laid out and sized,
// so that a label's caption and a value repeated on the next sheet are drawn
// again without being formatted, shaped or fitted anew.
class DataReport::PagePainter {
public:
    PagePainter(const DataReport &report, const QPageLayout &page)
        : report_(report), geometry_(geometryOf(page)), pages_(report.paginate(page))
    {
        shown_.resize(report.sections_.size());
        for (std::size_t s = 0; s < report.sections_.size(); ++s) {
            const ReportSection &section = report.sections_[s];
            shown_[s].reserve(std::size_t(section.controlCount()));
            for (int i = 1; i <= section.controlCount(); ++i)
                shown_[s].emplace_back(section.control(i).state().dataField);
        }
    }

    int pageCount() const { return int(pages_.size()); }

    void paint(QPainter &painter, int pageIndex, qreal resolution)
    {
        if (pageIndex < 0 || pageIndex >= pageCount())
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // From here on the painter's unit is the twip: the device's resolution
        // enters only through this one scale. The margins are moved in twips too,
        // never as whole device pixels, so that nothing shifts between resolutions.
        painter.scale(resolution / 1440.0, resolution / 1440.0);
        painter.translate(geometry_.left, geometry_.top);
        const std::vector<ReportRow> &rows = report_.data_.rows;
        for (const Band &band : pages_[std::size_t(pageIndex)].bands) {
            const ReportSection &s = report_.sections_[std::size_t(band.section)];
            const ReportRow *row = band.row >= 0 && band.row < int(rows.size()) ? &rows[std::size_t(band.row)] : nullptr;
            std::vector<Shown> &shown = shown_[std::size_t(band.section)];
            for (int i = 0; i < s.controlCount(); ++i) {
                const ReportControlDesign &c = s.control(i + 1).state();
                if (!c.visible)
                    continue;
                const QPointF at(c.left, band.y + c.top);
                switch (c.kind) {
                case ReportControlKind::Label:
                    paintFrame(painter, c, at);
                    paintText(painter, c, at, shown[std::size_t(i)], c.caption, c.captionIsNumber);
                    break;
                case ReportControlKind::TextBox:
                    paintFrame(painter, c, at);
                    paintValue(painter, c, at, shown[std::size_t(i)], row);
                    break;
                case ReportControlKind::Line:
                    paintLine(painter, c, at);
                    break;
                case ReportControlKind::Shape:
                    paintShape(painter, c, at);
                    break;
                }
            }
        }
        painter.restore();
    }

private:
    // A control's last text as it printed.
    struct Shown {
        explicit Shown(const QString &dataField) : field(dataField) {}
        ReportRow::Field field;         // text boxes: where the bound column stands
        bool formatted = false;
        Variant value;                  // text boxes: the value `text` comes from
        QString text;
        bool number = false;
        std::optional<TextBlock> block; // as `text` prints; none when not yet laid out
    };

    void paintValue(QPainter &painter, const ReportControlDesign &c, const QPointF &at, Shown &shown,
                    const ReportRow *row)
    {
        if (c.dataField.isEmpty() || !row)
            return;
        const Variant *found = row->find(shown.field);
        if (!found && !report_.data_.hasColumn(c.dataField))
            throw ReportError(ReportError::Kind::UnknownColumn,
                              QStringLiteral("Campul \"%1\" al casetei de text \"%2\" nu este o coloana a sursei "
                                             "de date.")
                                  .arg(c.dataField, c.name));
        const Variant value = found ? *found : Variant();
        if (!shown.formatted || !sameValue(shown.value, value)) {
            const QString text = c.booleanFormat ? booleanText(*c.booleanFormat, value) : c.dataFormat.apply(value);
            const bool number = !c.booleanFormat && value.isNumber();
            if (text != shown.text || number != shown.number)
                shown.block.reset();
            shown.formatted = true;
            shown.value = value;
            shown.text = text;
            shown.number = number;
        }
        paintText(painter, c, at, shown, shown.text, shown.number);
    }

    void paintText(QPainter &painter, const ReportControlDesign &c, const QPointF &at, Shown &shown,
                   const QString &text, bool number)
    {
        if (text.isEmpty())
            return;
        if (!shown.block || text != shown.text || number != shown.number) {
            shown.block = layText(c, text, number, fonts_);
            shown.text = text;
            shown.number = number;
        }
        painter.setPen(c.foreColor);
        shown.block->draw(painter, at);
    }

    const DataReport &report_;
    const Geometry geometry_;
    const std::vector<Page> pages_;
    std::vector<std::vector<Shown>> shown_;   // by section and control
    Fonts fonts_;
};

void DataReport::paintPage(QPainter &painter, int pageIndex, qreal resolution) const
{
    paintPage(painter, pageIndex, resolution, pageLayout());
}

void DataReport::paintPage(QPainter &painter, int pageIndex, qreal resolution,
                           const QPageLayout &page) const
{
    PagePainter(*this, page).paint(painter, pageIndex, resolution);
}

namespace {

// Millimetres to the hundredth, as printer makers give their margins (6,35
// mm is a quarter of an inch), in the user's separator.
QString millimetres(double mm) { return numberText(qRound(mm * 100.0) / 100.0); }

QString orientationName(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Portrait ? QStringLiteral("vertical") : QStringLiteral("orizontal");
}

QString paperText(const QPageSize &paper, QPageLayout::Orientation orientation)
{
    QSizeF mm = paper.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return QStringLiteral("%1 x %2 mm").arg(millimetres(mm.width()), millimetres(mm.height()));
}

bool samePaper(const QPageSize &a, const QPageSize &b)
{
    return (a.id() != QPageSize::Custom && a.id() == b.id()) || a.isEquivalentTo(b);
}

QString printerShownName(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

} // namespace

QString DataReport::paperProblem(const QPrinter &printer) const
{
    const QPageSize paper(paper_);
    const QString form = QStringLiteral("Formularul se tipareste numai pe hirtie %1 asezata %2 (%3), iar ")
                             .arg(paper.name(), orientationName(orientation_), paperText(paper, orientation_));
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        // A driver that lists its papers and takes no custom size cannot feed
        // one it does not list, whatever size the job asks for.
        const QPrinterInfo info(printer);
        const QList<QPageSize> sizes = info.supportedPageSizes();
        if (!info.isNull() && !info.supportsCustomPageSizes() && !sizes.isEmpty()
            && std::none_of(sizes.begin(), sizes.end(), [&](const QPageSize &s) { return samePaper(s, paper); }))
            return form + QStringLiteral("imprimanta \"%1\" nu are hirtie %2. Alegeti alta imprimanta.")
                              .arg(printerShownName(printer), paper.name());
    }
    const QPageLayout held = printer.pageLayout();
    if (samePaper(held.pageSize(), paper) && held.orientation() == orientation_)
        return {};
    return form + QStringLiteral("imprimanta \"%1\" este pregatita pentru hirtie %2 asezata %3 (%4). Alegeti "
                                 "hirtia %5 asezata %6 in fereastra de tiparire.")
                      .arg(printerShownName(printer), held.pageSize().name(), orientationName(held.orientation()),
                           paperText(held.pageSize(), held.orientation()), paper.name(),
                           orientationName(orientation_));
}

QRectF DataReport::formArea(const QPageLayout &page) const
{
    const Geometry g = geometryOf(page);
    QRectF area;
    for (const Page &p : paginate(page)) {
        for (const Band &band : p.bands) {
            const ReportSection &s = sections_[std::size_t(band.section)];
            for (int i = 1; i <= s.controlCount(); ++i) {
                const ReportControlDesign &c = s.control(i).state();
                if (!c.visible)
                    continue;
                // A rule has no height (or width) but still prints: united as a
                // point-thin rectangle, not skipped as an empty one.
                const QRectF box(g.left + c.left, g.top + band.y + c.top, std::max(c.width, 1),
                                 std::max(c.height, 1));
                area = area.isNull() ? box : area.united(box);
            }
        }
    }
    return area;
}

QString DataReport::marginWarning(const QPrinter &printer, const QPageLayout &page) const
{
    // A PDF file has no border it cannot print; the minimum margins it holds
    // may be those of the printer it was switched from.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return {};
    QPageLayout held = printer.pageLayout();
    held.setUnits(QPageLayout::Millimeter);
    const QMarginsF reach = held.minimumMargins();
    const QRectF area = formArea(page);
    if (area.isNull())
        return {};
    const Geometry g = geometryOf(page);
    const double twipsPerMm = 1440.0 / 25.4;
    struct Side {
        const char *name;
        double form;      // mm from that edge of the paper to the form
        double printer;   // mm the printer cannot print from that edge
    };
    const Side sides[] = {
        {"sus", area.top() / twipsPerMm, reach.top()},
        {"jos", (g.paperHeight - area.bottom()) / twipsPerMm, reach.bottom()},
        {"stinga", area.left() / twipsPerMm, reach.left()},
        {"dreapta", (g.paperWidth - area.right()) / twipsPerMm, reach.right()},
    };
    QStringList lines;
    for (const Side &s : sides) {
        // Compared as the message shows them, so that it never names two
        // equal figures.
        if (qRound(s.printer * 100.0) <= qRound(s.form * 100.0))
            continue;
        lines << QStringLiteral("%1: formularul ajunge la %2 mm de marginea hirtiei, dar imprimanta nu tipareste "
                                "mai aproape de %3 mm.")
                     .arg(QLatin1String(s.name), millimetres(s.form), millimetres(s.printer));
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Imprimanta \"%1\" nu poate tipari tot formularul:\r\n").arg(printerShownName(printer))
           + lines.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\nCe se afla mai aproape de marginea hirtiei nu va aparea pe pagina. Tipariti totusi?");
}

void DataReport::printTo(QPrinter &printer) const
{
    // The form stands where its own margins put it, measured from the paper's
    // corner: a driver that refused our margins (its printable area is larger
    // and it offers no custom size) keeps its own, and those must not move it.
    printer.setFullPage(true);
    if (const QString problem = paperProblem(printer); !problem.isEmpty())
        throw ReportError(ReportError::Kind::PrintFailed, problem);
    const QPageLayout page = pageLayout();
    PagePainter pages(*this, page);
    const int count = pages.pageCount();
    int from = 0;
    int to = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(0, printer.fromPage() - 1);
        to = std::min(count - 1, printer.toPage() > 0 ? printer.toPage() - 1 : count - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(ReportError::Kind::PrintFailed,
                          printer.outputFileName().isEmpty()
                              ? QStringLiteral("Imprimanta \"%1\" nu a putut incepe tiparirea.")
                                    .arg(printer.printerName())
                              : QStringLiteral("Fisierul PDF \"%1\" nu poate fi scris: verificati ca folderul "
                                               "exista si ca aveti drept de scriere in el.")
                                    .arg(QDir::toNativeSeparators(printer.outputFileName())));
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage()) {
            painter.end();
            throw ReportError(ReportError::Kind::PrintFailed,
                              QStringLiteral("Imprimanta a refuzat pagina %1.").arg(i + 1));
        }
        pages.paint(painter, i, printer.resolution());
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error)
        throw ReportError(ReportError::Kind::PrintFailed, QStringLiteral("Tiparirea nu a reusit."));
}

bool DataReport::printReport()
{
    refresh();
    const QPageLayout wanted = pageLayout();
    requireFit(wanted);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(layout_.title.isEmpty() ? layout_.name : layout_.title);
    printer.setFullPage(true);
    if (!printer.setPageLayout(wanted)) {
        // Margins inside the printer's unprintable border are refused whole by
        // a driver without custom sizes; the dialog still opens on our paper.
        printer.setPageSize(wanted.pageSize());
        printer.setPageOrientation(wanted.orientation());
    }
    if (!Dialogs::printDialog(printer))
        return false;
    // What the dialog left is read back, never replaced behind the user's
    // back: another paper is refused, a border the printer cannot reach is
    // told before anything goes to it.
    printer.setFullPage(true);
    if (const QString problem = paperProblem(printer); !problem.isEmpty())
        throw ReportError(ReportError::Kind::PrintFailed, problem);
    if (const QString warning = marginWarning(printer, wanted);
        !warning.isEmpty() && Dialogs::msgBox(warning, MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes)
        return false;
    printTo(printer);
    return true;
}

} // namespace platform
