// The layouts compiled into the program: each loads, and holds what the print
// procedures address in it.
#include "platform/DataReport.h"
#include "printing/Rapoarte.h"

#include <QFont>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using platform::ReportControlKind;

namespace {

// Counts the controls of a section by kind. A kind that does not occur has no entry, so at() in
// the tests below throws for it instead of giving zero.
std::map<ReportControlKind, int> kinds(const platform::ReportSectionDesign &s)
{
    std::map<ReportControlKind, int> k;
    for (const auto &c : s.controls)
        ++k[c.kind];
    return k;
}

} // namespace

TEST(Layouts, EveryCompiledLayoutLoads)
{
    const QStringList names = Rapoarte_Disponibile();
    // The two names make sure that the list is not empty, in which case the loop below would pass
    // without checking anything.
    EXPECT_TRUE(names.contains("Rep_DVV_pag_1"));
    EXPECT_TRUE(names.contains("Rep_DVV_pag_restul_Mod_0"));
    for (const QString &n : names) {
        SCOPED_TRACE(n.toStdString());
        platform::DataReport &r = Raport(n);
        EXPECT_EQ(r.name(), n);
        EXPECT_NE(r.findSection("Detaliu"), nullptr);
        // The one instance for the life of the program.
        EXPECT_EQ(&Raport(n), &r);
    }
}

// The captions came from a Central European form read as Western: its letters
// stand as they were always printed, and the fonts they map to draw each one.
TEST(Layouts, EveryLabelPrintsItsRomanianLetters)
{
    // What the Romanian letters turn into when Windows-1250 bytes are read as Windows-1252: byte
    // C3 is Ă in the first and à in the second. Â and Î have the same byte in both, so they cannot
    // reveal a misreading.
    const QString misread = QString::fromUtf8("ÃãºªþÞ");
    int withRomanianLetters = 0;
    for (const QString &n : Rapoarte_Disponibile()) {
        for (const auto &s : Raport(n).layout().sections) {
            for (const auto &c : s.controls) {
                if (c.kind != ReportControlKind::Label)
                    continue;
                SCOPED_TRACE((n + " " + c.name + " " + c.caption).toStdString());
                for (const QChar ch : misread)
                    EXPECT_FALSE(c.caption.contains(ch));
                // Built from the mapped family, not the one named in the layout, because the
                // mapped one has to have the glyphs.
                QFont font(platform::mappedFontFamily(c.font.family));
                font.setBold(c.font.bold);
                font.setPixelSize(100);
                // A raw font stands for one physical font, so a letter that Qt would borrow from a
                // fallback font does not count as supported.
                const QRawFont raw = QRawFont::fromFont(font);
                // An invalid raw font would make the glyph checks below meaningless, so the test
                // ends here.
                ASSERT_TRUE(raw.isValid());
                for (const QChar ch : c.caption)
                    EXPECT_TRUE(raw.supportsCharacter(ch)) << "U+" << std::hex << int(ch.unicode());
                // Counts labels, not letters: a caption with three of them adds one. Captions
                // whose special letters are just Â or Î are not counted.
                if (c.caption.contains(QRegularExpression(QString::fromUtf8("[ĂăşŞţŢ]"))))
                    ++withRomanianLetters;
            }
        }
    }
    // 2 on the first page, 51 on the sheets.
    EXPECT_EQ(withRomanianLetters, 53);
}

TEST(Layouts, FirstPageHoldsTheForm)
{
    const platform::ReportLayout &l = Rep_DVV_pag_1().layout();
    EXPECT_EQ(l.title, "DVV Pagina Primara");
    EXPECT_EQ(l.width, 10410);
    // Runs parallel to heights: both are read with the same index, so a section added to one needs
    // its entry in the other.
    const QStringList order = {"Section4", "Section2", "Detaliu", "Section3", "Section5"};
    const std::vector<int> heights = {225, 435, 14595, 0, 0};
    // Guards the fixed loop over five sections against reading past the end.
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, order[i]);
        EXPECT_EQ(l.sections[i].height, heights[i]);
    }
    // 23 + 56 + 12 + 2 makes 93 controls of these four kinds. Adding or removing one in the layout
    // means changing its count here.
    const auto k = kinds(*l.findSection("Detaliu"));
    EXPECT_EQ(k.at(ReportControlKind::TextBox), 23);
    EXPECT_EQ(k.at(ReportControlKind::Label), 56);
    EXPECT_EQ(k.at(ReportControlKind::Shape), 12);
    EXPECT_EQ(k.at(ReportControlKind::Line), 2);

    // Written in lower case although the layout names the section "Detaliu", so the lookup must
    // ignore letter case.
    platform::ReportSection &d = Rep_DVV_pag_1().section("detaliu");
    // A sample of 13 controls with position and size, in the units of the layout.
    struct Box { const char *name; int left, top, width, height; };
    const Box boxes[] = {
        {"Vinzator", 120, 300, 4035, 1395},         {"Cumparator", 120, 1995, 3975, 1410},
        {"Reprezentant", 120, 3705, 3975, 1395},    {"Conditia_livrare", 6150, 5115, 4230, 300},
        {"Facturi", 6390, 5430, 3990, 690},         {"Contract", 6990, 6135, 3390, 300},
        {"Numar_File", 8565, 11955, 930, 255},      {"Locul_Intocmirii", 7560, 12495, 2850, 660},
        {"Semnatura", 8115, 13170, 2295, 255},      {"Optiunea_1_DA", 8715, 7140, 285, 285},
        {"Optiunea_1_NU", 9570, 7155, 270, 270},    {"Optiunea_5_DA", 8745, 9585, 270, 270},
        {"Optiunea_7_NU", 9585, 10875, 270, 270},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        const platform::ReportControl &c = d.control(QString::fromLatin1(b.name));
        EXPECT_EQ(c.left(), b.left);
        EXPECT_EQ(c.top(), b.top);
        EXPECT_EQ(c.width(), b.width);
        EXPECT_EQ(c.height(), b.height);
    }
    // The format has three outcomes: X for true, a dot for false and a blank for null, so an
    // unanswered option differs from a refused one.
    const auto &yesNo = d.control("Optiunea_3_NU").state().booleanFormat;
    ASSERT_TRUE(yesNo.has_value());
    EXPECT_EQ(yesNo->trueText, "X");
    EXPECT_EQ(yesNo->falseText, ".");
    EXPECT_EQ(yesNo->nullText, " ");
    // The form's own letters, as its labels have them.
    EXPECT_EQ(d.control("Label2").caption(), QString::fromUtf8("2.(a) NUMELE SI ADRESA CUMPĂRĂTORULUI"));
    EXPECT_EQ(Rep_DVV_pag_1().section("Section2").control("Label61").caption(), "D.V.1");
}

TEST(Layouts, ComplementaryLayout0HoldsTheSheet)
{
    const platform::ReportLayout &l = Rep_DVV_pag_restul_Mod_0().layout();
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    // 102 + 43 + 38 makes 183 text boxes, labels and lines in the section.
    const auto k = kinds(*l.findSection("Detaliu"));
    EXPECT_EQ(k.at(ReportControlKind::TextBox), 102);
    EXPECT_EQ(k.at(ReportControlKind::Label), 43);
    EXPECT_EQ(k.at(ReportControlKind::Line), 38);
    EXPECT_EQ(l.findSection("Detaliu")->height, 15120);
    EXPECT_EQ(l.findSection("Section2")->height, 315);
    EXPECT_EQ(l.findSection("Section5")->height, 225);

    platform::ReportSection &d = Rep_DVV_pag_restul_Mod_0().section("Detaliu");
    // As for the first page, with the format text added; an empty format means that the control
    // must carry none.
    struct Box { const char *name; int left, top, width, height; const char *format; };
    // The format texts use two notations. "#,##0.00" groups with the comma and has a decimal
    // point, while "#.##0,0000" of Curs_24 groups with the dot and has a decimal comma.
    const Box boxes[] = {
        {"Articol_2", 6990, 480, 1695, 255, ""},
        {"Val_Fact_Suma_Valuta_3", 8685, 1365, 1695, 255, "#,##0.00"},
        {"Aduna_1", 5250, 8250, 1695, 240, ""},
        {"Scade_2", 6975, 10020, 1695, 285, ""},
        {"Valoare_Statistica_3", 8685, 10575, 1695, 285, ""},
        {"Val_Fact_Curs", 3945, 1875, 870, 225, "#,##0.0000"},
        {"Suma_02", 5160, 13170, 1305, 240, "#,##0.00"},
        {"Suma_34", 6450, 14550, 1260, 195, "-#,##0.00"},
        {"Moneda_11", 8610, 11880, 660, 195, "@@@&\" = \""},
        {"Curs_24", 9255, 13560, 1095, 195, "#.##0,0000 \"lei\""},
        {"Rata_14", 8235, 12540, 375, 195, ""},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        const platform::ReportControl &c = d.control(QString::fromLatin1(b.name));
        EXPECT_EQ(c.left(), b.left);
        EXPECT_EQ(c.top(), b.top);
        EXPECT_EQ(c.width(), b.width);
        EXPECT_EQ(c.height(), b.height);
        EXPECT_EQ(c.state().dataFormat.formatText(), QString::fromUtf8(b.format));
    }
    // The text alone does not say how the dot and the comma are to be read, so the convention
    // stored with it is checked as well.
    EXPECT_EQ(d.control("Curs_11").state().dataFormat.convention(), platform::FormatConvention::Romanian);
    EXPECT_EQ(Rep_DVV_pag_restul_Mod_0().section("Section2").control("Label44").caption(),
              QString::fromUtf8("PAGINĂ SUPLIMENTARĂ"));
    // Label44 was just found in Section2; a search in Detaliu must give nullptr, so lookups do not
    // reach beyond their own section.
    EXPECT_EQ(d.findControl("Label44"), nullptr);
}
