/*
 * Builds a temporary program folder with the rows a print test needs, runs a print procedure with
 * scripted dialogs that send it to a PDF, and reads that PDF back with the poppler command line
 * tools. Rows are put together as column and value pairs and then inserted; after the run the
 * words come back with page numbers and boxes in twips. The checks turn a control of the layout
 * into a rectangle on the page and look for words or dark pixels there. The print settings are
 * globals, so the folder object must exist while a procedure runs.
 */
#include "PrintFixture.h"

#include "common/Globale.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace printtest {

namespace {

// Runs a tool to its end and gives its standard output. A tool that can't start, takes over 120 s,
// crashes or returns a non-zero code adds a test failure and gives empty bytes. That failure
// doesn't stop the test, so callers must cope with empty output: pageCount gives -1, words and
// fonts give empty lists.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

DvvFolder::DvvFolder()
{
    // Without a folder there is no database to empty, so the constructor stops here and leaves the
    // settings alone; a test can ask isValid() before it goes on.
    if (!folder_.isValid()) {
        ADD_FAILURE() << folder_.errorText().toStdString();
        return;
    }
    // Both tables are emptied so that a test prints just the rows it adds itself.
    execute(QStringLiteral("DELETE FROM Pag_1"));
    execute(QStringLiteral("DELETE FROM Articole_3"));
    PSus = 567, PJos = 567, PStinga = 567, PDreapta = 567;
    CSus = 567, CJos = 567, CStinga = 400, CDreapta = 400;
    ElementeDeValoare = QStringLiteral("DA");
    Fel_Comp = QStringLiteral("0");
    Selectie_Tiparire = QStringLiteral("TOT");
}

DvvFolder::~DvvFolder()
{
    // To look at the printed pages by eye: CORVANE_KEEP_PDF=<folder> keeps a copy.
    const QString keep = qEnvironmentVariable("CORVANE_KEEP_PDF");
    if (!keep.isEmpty() && folder_.isValid()) {
        QDir().mkpath(keep);
        for (const QString &f : QDir(folder_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            // QFile::copy doesn't overwrite, so a copy kept from an earlier run has to go first.
            // The folder still exists here, since members are destroyed after the destructor's
            // body.
            QFile::remove(keep + QLatin1Char('/') + f);
            QFile::copy(folder_.path() + QLatin1Char('/') + f, keep + QLatin1Char('/') + f);
        }
    }
    // These settings are globals and outlive the folder; cleared, they don't carry this test's
    // choices into the next one.
    ElementeDeValoare.clear();
    Fel_Comp.clear();
    Selectie_Tiparire.clear();
}

void DvvFolder::execute(const QString &sql)
{
    platform::Connection c;
    c.open(file(QStringLiteral("System/DataBase/date.mdb")));
    c.execute(sql);
}

// Builds one INSERT from the row and binds the values in the order of the names. A row of ordonare
// = 1 and articol = "1;2;3;" for Articole_3 becomes "INSERT INTO Articole_3 (ordonare,articol)
// VALUES (?,?)". Table and column names go into the text as they are, so they must be valid SQL
// names, and a column may stand in the row once; put() keeps to that when a value is changed.
void DvvFolder::insert(const QString &database, const QString &table, const Row &row)
{
    QStringList names, marks;
    platform::Params values;
    for (const auto &[name, value] : row) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    platform::Connection c;
    c.open(file(QStringLiteral("System/DataBase/") + database));
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), values);
}

void DvvFolder::addPag1(const Row &row) { insert(QStringLiteral("date.mdb"), QStringLiteral("Pag_1"), row); }
void DvvFolder::addSheet(const Row &row) { insert(QStringLiteral("date.mdb"), QStringLiteral("Articole_3"), row); }
void DvvFolder::addPositioning(const Row &row)
{
    insert(QStringLiteral("Pozitionare.mdb"), QStringLiteral("Pozitionare_Controale"), row);
}

QString DvvFolder::pdf(const QString &name) const { return folder_.path() + QLatin1Char('/') + name + QStringLiteral(".pdf"); }

// The name is compared without regard to case, as SQL compares column names. A column that is
// found keeps its place and spelling and gets the new value; otherwise the pair is added at the
// end.
void put(Row &row, const QString &column, const platform::Variant &value)
{
    for (auto &[name, v] : row) {
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    row.append({column, value});
}

Row sheet(const platform::Variant &ordonare, const platform::Variant &articol)
{
    return {{"ordonare", ordonare}, {"articol", articol}};
}

// The amount takes its column name from stem, the other four from partStem. With "Asig_",
// "Asig_Ext_" and slot 1 the columns are Asig_Suma_Valuta_1, then Asig_Ext_Moneda_1,
// Asig_Ext_Curs_1, Asig_Ext_Rata_1 and Asig_Ext_Suma_Lei_1. The amount in lei is stored as given
// and not worked out here.
Row element(const char *stem, const char *partStem, int slot, double amount, const platform::Variant &currency,
            const platform::Variant &rate, double unit, double lei)
{
    const QString s = QString::number(slot);
    const QString e = QString::fromLatin1(stem);
    const QString c = QString::fromLatin1(partStem);
    return {{e + "Suma_Valuta_" + s, amount}, {c + "Moneda_" + s, currency}, {c + "Curs_" + s, rate},
            {c + "Rata_" + s, unit}, {c + "Suma_Lei_" + s, lei}};
}

Row sheetInThreeCurrencies()
{
    Row r = sheet(1, "1;2;3;");
    r += sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    // sheetSlot has stored 1234.5 * 4.8765 = 6020.03925; the sheet is to hold the amount rounded
    // to two decimals. It goes through put(), since appending the column again would name it twice
    // in the INSERT.
    put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, "EUR", 4.8765, 1, 490.09);
    r += element("Asig_", "Asig_Ext_", 1, 10, "USD", 4.5, 1, 45);
    // The rate of HUF is for 100 units, so 20 HUF are 20 * 1.2345 / 100 = 0.2469, given here as
    // 0.25 lei.
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "HUF", 1.2345, 100, 0.25);
    r += element("Deduceri_", "Deduceri_", 1, 25, "EUR", 4.8765, 1, 121.91);
    r += sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += element("Incarc_Ext_", "Incarc_Ext_", 2, 7, "USD", 4.5, 1, 31.5);
    r += sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    r += element("Incarc_Ext_", "Incarc_Ext_", 3, 3000, "HUF", 1.2345, 100, 37.04);
    r += element("Asig_", "Asig_Ext_", 3, 500, "HUF", 1.2345, 100, 6.17);
    r += element("Alte_Cost_", "Alte_Cost_", 3, 250, "HUF", 1.2345, 100, 3.09);
    r += element("Deduceri_", "Deduceri_", 3, 1000, "HUF", 1.2345, 100, 12.35);
    return r;
}

// The amount in lei is invoice * rate / unit, not rounded: 12000 HUF at 1.2345 for 100 give
// 148.14. The unit must not be zero. A caller that needs a rounded amount replaces it with put().
Row sheetSlot(int n, double invoice, const QString &currency, double rate, double unit, double statistic)
{
    const QString s = QString::number(n);
    return {
        {"Descriere_articol_" + s, QStringLiteral("Articol de proba %1").arg(n)},
        {"Val_Fact_Suma_Valuta_" + s, invoice},
        {"Val_Fact_Moneda_" + s, currency},
        {"Val_Fact_Curs_" + s, rate},
        {"Val_Fact_Rata_" + s, unit},
        {"Val_Fact_Suma_Lei_" + s, invoice * rate / unit},
        {"Valoare_Statistica_" + s, statistic},
    };
}

QStringList openFiles(const QString &part)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry is a symbolic link named after a descriptor number. QDir::System also lets
    // through links whose target isn't an existing file, such as sockets, pipes and files deleted
    // while still open.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.contains(part))
            out << target;
    }
    return out;
}

// The answerer is installed by hand rather than through ScopedScriptedDialogs,
// since it has to see the print request before the script answers it.
PeekAtPrintDialog::PeekAtPrintDialog(std::function<void()> atPrint)
    : script_(std::make_shared<testsupport::ScriptedDialogs>()), atPrint_(std::move(atPrint))
{
}

PeekAtPrintDialog::~PeekAtPrintDialog() = default;

platform::DialogAnswer PeekAtPrintDialog::answer(const platform::DialogRequest &request)
{
    if (request.kind == platform::DialogRequest::Kind::Print) {
        // Counted before the check runs, so the check already sees this dialog in printDialogs().
        // The script answers afterwards, which means that the program is still waiting in its
        // print dialog during the check.
        ++printDialogs_;
        if (atPrint_)
            atPrint_();
    }
    return script_->answer(request);
}

// The flag is saved in the initializer list, before the body overwrites it. It is true for a
// separator other than the point: ',' sets it, '.' clears it.
SeparatorLocale::SeparatorLocale(char separator)
    : pinned_(QChar::fromLatin1(separator)), saved_(Separator_Zecimal_Diferit)
{
    Separator_Zecimal_Diferit = separator != '.';
}

SeparatorLocale::~SeparatorLocale() { Separator_Zecimal_Diferit = saved_; }

void writeTotals(DvvFolder &dvv, const QByteArray &bytes)
{
    QFile f(dvv.file("System/ValTotal.txt"));
    // ASSERT_TRUE leaves just this function, so a test goes on after a file that couldn't be
    // opened, with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void writeTotals(DvvFolder &dvv, const QStringList &lines)
{
    writeTotals(dvv, platform::TextFile::encodeLines(lines, platform::TextFile::LineEnd::CrLf));
}

// ---- Reading a PDF -------------------------------------------------------------

int pageCount(const QString &pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 stands for output without a "Pages:" line, which includes a failed pdfinfo, and can't be
    // mistaken for a real count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Goes through the -bbox output tag by tag. A <page> tag moves the page counter on, and each word
// after it gets that number, so the matches must be taken in document order. The first page is 1.
std::vector<Word> words(const QString &pdf)
{
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    std::vector<Word> out;
    static const QRegularExpression tag(
        QStringLiteral("<page [^>]*>|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        Word w;
        w.page = page;
        // pdftotext gives points; a point is 20 twips.
        w.xMin = m.captured(1).toDouble() * 20.0;
        w.yMin = m.captured(2).toDouble() * 20.0;
        w.xMax = m.captured(3).toDouble() * 20.0;
        w.yMax = m.captured(4).toDouble() * 20.0;
        QString t = m.captured(5);
        // &amp; is replaced last. Done first, a printed "&lt;", which arrives as "&amp;lt;", would
        // turn into "<".
        t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        w.text = t;
        out.push_back(w);
    }
    return out;
}

QString pageText(const QString &pdf, int page)
{
    const QString p = QString::number(page);
    return QString::fromUtf8(run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), p, QStringLiteral("-l"), p, QStringLiteral("-layout"), pdf,
                                  QStringLiteral("-")}));
}

// With -singlefile pdftoppm writes exactly page.png, without a page number in the name. The image
// is loaded into memory before the temporary folder is removed on return; if the tool fails, the
// image is null.
QImage renderPage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString p = QString::number(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), p, QStringLiteral("-l"), p, QStringLiteral("-r"),
                                     QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-png"), pdf, dir.path() + QStringLiteral("/page")});
    return QImage(dir.path() + QStringLiteral("/page.png"));
}

QStringList fonts(const QString &pdf)
{
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    QStringList out;
    // The first two lines of pdffonts are the column titles and the dashes under them. The font
    // name is the text up to the first blank.
    for (int i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(QLatin1Char(' '), 0, 0);
        if (name.isEmpty())
            continue;
        // Subset fonts are named "ABCDEF+LiberationSerif".
        if (name.contains(QLatin1Char('+')))
            name = name.section(QLatin1Char('+'), 1);
        out << name;
    }
    return out;
}

// A word belongs to the rectangle when the centre of its box does, edges included, so text that
// sticks out a little over its control still counts and a neighbour that just reaches in doesn't.
std::vector<Word> wordsIn(const std::vector<Word> &all, int page, double left, double top, double width, double height)
{
    std::vector<Word> out;
    for (const Word &w : all) {
        const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
        if (w.page == page && cx >= left && cx <= left + width && cy >= top && cy <= top + height)
            out.push_back(w);
    }
    std::stable_sort(out.begin(), out.end(), [](const Word &a, const Word &b) {
        // Tops up to 40 twips (2 points) apart count as one line and are ordered from left to
        // right: a word at yMin 1010 and xMin 500 comes before one at yMin 1000 and xMin 900.
        if (std::abs(a.yMin - b.yMin) > 40)
            return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
    return out;
}

QString textIn(const std::vector<Word> &all, int page, double left, double top, double width, double height)
{
    QStringList parts;
    for (const Word &w : wordsIn(all, page, left, top, width, height))
        parts << w.text;
    return parts.join(QLatin1Char(' '));
}

// Adds the control's offsets within its section to the left margin and the section's top. A
// missing section or control adds a test failure and gives a rectangle of zeros, so the caller
// carries on with an empty place.
Place placeOf(const platform::ReportLayout &layout, const QString &section, const QString &control,
              double leftMargin, double sectionTop)
{
    const platform::ReportSectionDesign *s = layout.findSection(section);
    if (!s) {
        ADD_FAILURE() << "no section " << section.toStdString();
        return {};
    }
    for (const auto &c : s->controls) {
        if (platform::reportNamesEqual(c.name, control))
            return {leftMargin + c.left, sectionTop + c.top, double(c.width), double(c.height)};
    }
    ADD_FAILURE() << "no control " << control.toStdString();
    return {};
}

int darkest(const QImage &page, int dpi, double left, double top, double width, double height)
{
    // An inch has 1440 twips, so at 144 dpi a twip is 0.1 pixel and a band of 40 twips covers 4
    // pixels. Fractions are cut off: a rectangle thinner than a pixel can become empty and then,
    // like one off the page, gives 255, the same as white paper.
    const double k = dpi / 1440.0;
    const QRect r = QRect(int(left * k), int(top * k), int(width * k), int(height * k)).intersected(page.rect());
    int best = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::min(best, qGray(page.pixel(x, y)));
    return best;
}

bool startsWithAny(const QString &name, std::initializer_list<const char *> prefixes)
{
    const QString n = name.toUpper();
    for (const char *p : prefixes)
        if (n.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// ---- A print run and its pages -------------------------------------------------

Printed printToPdf(DvvFolder &dvv, void (*procedure)(), const QString &name)
{
    testsupport::ScopedScriptedDialogs dialogs;
    Printed p;
    p.pdf = dvv.pdf(name);
    // The answer must be in the script before the procedure runs, because the print dialog opens
    // inside it. The scripted dialogs stay installed until this function returns.
    dialogs->answerPrintToPdf(p.pdf);
    procedure();
    p.ok = QFile::exists(p.pdf);
    if (p.ok)
        p.words = words(p.pdf);
    return p;
}

QString textOf(const platform::ReportLayout &layout, const Printed &p, int page, const QString &section,
               const QString &control, double leftMargin, double sectionTop)
{
    const Place pl = placeOf(layout, section, control, leftMargin, sectionTop);
    return textIn(p.words, page, pl.left, pl.top, pl.width, pl.height);
}

// Unlike placeOf, it reports nothing when the section or control is missing; the caller gets
// nullptr. The pointer leads into the layout's own list of controls, so it is valid only while the
// layout lives unchanged.
const platform::ReportControlDesign *controlDesign(const platform::ReportLayout &layout, const QString &section,
                                                   const QString &control)
{
    const platform::ReportSectionDesign *s = layout.findSection(section);
    if (!s)
        return nullptr;
    const auto c = std::find_if(s->controls.begin(), s->controls.end(),
                                [&](const auto &x) { return platform::reportNamesEqual(x.name, control); });
    return c == s->controls.end() ? nullptr : &*c;
}

void expectAtItsEdge(const platform::ReportLayout &layout, const Printed &p, int page, const QString &section,
                     const QString &control, double leftMargin, double sectionTop)
{
    SCOPED_TRACE(control.toStdString());
    const Place pl = placeOf(layout, section, control, leftMargin, sectionTop);
    const auto in = wordsIn(p.words, page, pl.left, pl.top, pl.width, pl.height);
    // Must come before front() and back(), which need at least one word.
    ASSERT_FALSE(in.empty());
    EXPECT_NEAR(in.front().yMin, pl.top, 40);
    switch (controlDesign(layout, section, control)->alignment) {
    case platform::ReportAlignment::Left: EXPECT_NEAR(in.front().xMin, pl.left, 30); break;
    // The left edge is taken from the first word and the right edge from the last one in reading
    // order, which fits text of one line. With a control at left 1000 and width 2000,
    // right-aligned text must end between 2970 and 3030.
    case platform::ReportAlignment::Right: EXPECT_NEAR(in.back().xMax, pl.left + pl.width, 30); break;
    case platform::ReportAlignment::Center:
        EXPECT_NEAR((in.front().xMin + in.back().xMax) / 2, pl.left + pl.width / 2, 30);
        break;
    }
}

bool ruleDrawn(const platform::ReportLayout &layout, const QImage &page, int dpi, const QString &line,
               double leftMargin, double sectionTop)
{
    const Place r = placeOf(layout, QStringLiteral("Detaliu"), line, leftMargin, sectionTop);
    // Height 0 marks a horizontal rule. The band is 20 twips to each side of it, so rounding to
    // pixels can't miss it, and covers the middle third of its length: a rule from 600 to 1500 is
    // looked for between 900 and 1200. Lines that meet it at its ends stay out of the band.
    if (r.height == 0)
        return darkest(page, dpi, r.left + r.width / 3, r.top - 20, r.width / 3, 40) < 128;
    return darkest(page, dpi, r.left - 20, r.top + r.height / 3, 40, r.height / 3) < 128;
}

} // namespace printtest
