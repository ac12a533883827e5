#pragma once
// What the printing tests share: a program folder with a DVV written into its
// date.mdb, the settings the printing reads, and a look at the printed PDF as a
// reader gets it (its words with their boxes, a page as pixels).
#include "platform/Database.h"
#include "platform/ReportLayout.h"
#include "platform/UserLocale.h"
#include "platform/Variant.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace printtest {

using Row = QList<QPair<QString, platform::Variant>>;

// A temporary program folder whose date.mdb tests fill, with the margins and
// settings of the printing pinned, and an empty DVV to start with.
class DvvFolder {
public:
    DvvFolder();
    ~DvvFolder();

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    QString file(const QString &relative) const { return folder_.file(relative); }

    void addPag1(const Row &row);
    void addSheet(const Row &row);
    void addPositioning(const Row &row);    // a row of Pozitionare_Controale
    void execute(const QString &sql);       // on date.mdb

    // A PDF file in the folder, not yet written.
    QString pdf(const QString &name) const;

private:
    void insert(const QString &database, const QString &table, const Row &row);
    testsupport::TempProgramFolder folder_;
};

// A sheet of Articole_3 with its order and its list of article numbers.
Row sheet(const platform::Variant &ordonare, const platform::Variant &articol);

// One value element of a slot: its amount in currency under `stem`, and its
// currency, rate, unit and amount in lei under `partStem` (insurance alone
// uses two stems: "Asig_" and "Asig_Ext_").
Row element(const char *stem, const char *partStem, int slot, double amount, const platform::Variant &currency,
            const platform::Variant &rate, double unit, double lei);

// The first sheet of layouts 1 and 2: three articles in three currencies, the
// first and the third with every value element, the second with freight only.
Row sheetInThreeCurrencies();

// Sets a column of a row, replacing the value it had there.
void put(Row &row, const QString &column, const platform::Variant &value);

// A full sheet for slot n: the columns of Articole_3 ending in _n.
Row sheetSlot(int n, double invoice, const QString &currency, double rate, double unit, double statistic);

// Files this process holds open whose path contains `part` (from /proc/self/fd).
QStringList openFiles(const QString &part);

// Answers dialogs from a script, and runs a check the moment the print dialog
// comes up (what the program holds open while the user chooses a printer).
class PeekAtPrintDialog : public platform::DialogAnswerer {
public:
    explicit PeekAtPrintDialog(std::function<void()> atPrint);
    ~PeekAtPrintDialog() override;
    testsupport::ScriptedDialogs &script() { return *script_; }
    platform::DialogAnswer answer(const platform::DialogRequest &request) override;
    int printDialogs() const { return printDialogs_; }

private:
    std::shared_ptr<testsupport::ScriptedDialogs> script_;
    std::function<void()> atPrint_;
    std::shared_ptr<platform::DialogAnswerer> previous_;
    int printDialogs_ = 0;
};

// The user's decimal separator pinned, with the start-up flag that goes with
// it (the totals file layouts read it); both restored at the end.
class SeparatorLocale {
public:
    explicit SeparatorLocale(char separator);
    ~SeparatorLocale();
    SeparatorLocale(const SeparatorLocale &) = delete;
    SeparatorLocale &operator=(const SeparatorLocale &) = delete;

private:
    testsupport::PinnedLocale pinned_;
    bool saved_;
};

// Writes the folder's System/ValTotal.txt: the bytes as given, or the lines
// with CR LF ends.
void writeTotals(DvvFolder &dvv, const QByteArray &bytes);
void writeTotals(DvvFolder &dvv, const QStringList &lines);

// ---- Reading a PDF -------------------------------------------------------------
// One word of the text layer; its box in twips from the page's top-left corner.
struct Word {
    int page = 0;   // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

int pageCount(const QString &pdf);
std::vector<Word> words(const QString &pdf);
// The words of one page in reading order, joined by blanks (pdftotext -layout).
QString pageText(const QString &pdf, int page);
// The page rendered at dpi.
QImage renderPage(const QString &pdf, int page, int dpi);
// The fonts the PDF embeds (pdffonts), e.g. "LiberationSerif".
QStringList fonts(const QString &pdf);

// Words of `page` whose box lies inside the rectangle (twips), in reading order.
std::vector<Word> wordsIn(const std::vector<Word> &all, int page, double left, double top, double width, double height);
QString textIn(const std::vector<Word> &all, int page, double left, double top, double width, double height);

// Where a control of a section lands on the page: its rectangle in twips from
// the paper's corner, given the section's top on the page.
struct Place {
    double left = 0, top = 0, width = 0, height = 0;
};
Place placeOf(const platform::ReportLayout &layout, const QString &section, const QString &control,
              double leftMargin, double sectionTop);

// The darkest pixel value (0 black .. 255 white) inside a rectangle in twips.
int darkest(const QImage &page, int dpi, double left, double top, double width, double height);

// ---- A print run and its pages -------------------------------------------------
// What a print procedure left: the PDF, its words, and whether it was written.
struct Printed {
    QString pdf;
    std::vector<Word> words;
    bool ok = false;
};

// Runs a print procedure with the print dialog sending it to the PDF `name`
// in the folder, and reads the words back when the file came out.
Printed printToPdf(DvvFolder &dvv, void (*procedure)(), const QString &name);

// What a control of a layout shows on a page: the words inside its box.
QString textOf(const platform::ReportLayout &layout, const Printed &p, int page, const QString &section,
               const QString &control, double leftMargin, double sectionTop);

// A control's design, the name compared as the reports compare it; nullptr
// when the section or the control is missing.
const platform::ReportControlDesign *controlDesign(const platform::ReportLayout &layout, const QString &section,
                                                   const QString &control);

// The printed words of a control start at its top and sit at the edge its
// alignment gives (or around its middle).
void expectAtItsEdge(const platform::ReportLayout &layout, const Printed &p, int page, const QString &section,
                     const QString &control, double leftMargin, double sectionTop);

// A rule is drawn when a dark pixel lies along its middle third (the page
// rendered at dpi, where a rule of one pixel's width is dark at its core).
bool ruleDrawn(const platform::ReportLayout &layout, const QImage &page, int dpi, const QString &line,
               double leftMargin, double sectionTop);

// True when the upper-cased name begins with one of the (upper-case) prefixes,
// as the value-element setting picks the controls it switches.
bool startsWithAny(const QString &name, std::initializer_list<const char *> prefixes);

// What a control shows for the fixture sheet, under each decimal separator.
struct Expect {
    const char *control;
    const char *point;   // with "." as the decimal separator
    const char *comma;   // with ","
};

} // namespace printtest
