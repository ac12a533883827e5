/*
 * Checks how a report's JSON layout becomes sections and controls, and which message a broken
 * layout gives. Most cases build their text with layoutWith, which splices a fragment into one
 * valid layout, and loadError turns the rejection into its message for comparison. One test pins
 * the values read, with the defaults used for absent keys; another pins complete messages; the
 * last two cover loading from disk and the replacement of font families. The tests share no state,
 * so their order does not matter.
 */
#include "platform/ReportLayout.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ReportError;
using platform::ReportLayout;

namespace {

// A small valid layout; each case below breaks one thing in it.
QByteArray layoutWith(const QString &detailControls, const QString &extraTop = QString(),
                      const QString &extraSections = QString())
{
    // The place %1 follows the width, %2 follows the control "Suma" and %3 follows the detail
    // section, so a fragment must bring its own leading comma; an empty one leaves the JSON valid.
    // The three-argument arg() fills the places in one pass, so a percent sign inside a fragment
    // is not taken for another place. Mind the order: extraTop goes first there, although it is
    // the second parameter.
    return QStringLiteral(R"({"name": "Rep_Mic", "width": 9000%1,
 "sections": [
  {"kind": "pageHeader", "name": "Section2", "height": 300},
  {"kind": "detail", "name": "Detaliu", "height": 5000, "controls": [
   {"kind": "textBox", "name": "Suma", "left": 100, "top": 200, "width": 1500, "height": 255, "dataFormat": "#,##0.00"}%2
  ]}%3
 ]})")
        .arg(extraTop, detailControls, extraSections)
        .toUtf8();
}

// Gives back the message of the ReportError that parsing must throw. An exception of another type
// is not caught here and fails the calling test through the framework.
QString loadError(const QByteArray &json)
{
    try {
        ReportLayout::parse(json, QStringLiteral("test.json"));
    } catch (const ReportError &e) {
        // Checked here once, so each case of the table also proves that the error is classed as a
        // layout file error.
        EXPECT_EQ(e.kind(), ReportError::Kind::LayoutFile);
        return e.message();
    }
    // The fatal FAIL() returns without a value and cannot stand in a function that returns a
    // string, hence the non-fatal macro. The empty result then differs from the expected message
    // too, so the caller's comparison names the case.
    ADD_FAILURE() << "the layout was accepted";
    return {};
}

TEST(ReportLayout, ReadsAValidLayout)
{
    // Adds five controls after "Suma", three keys at the top and a third section, so that this one
    // text reaches the optional keys of the report, the sections and the four control kinds.
    const ReportLayout l = ReportLayout::parse(
        layoutWith(QStringLiteral(R"(,
   {"kind": "label", "name": "Fel", "left": 10, "top": 20, "width": 375, "height": 195, "caption": "M0", "align": "center", "font": "Arial", "fontSize": 6, "bold": true},
   {"kind": "line", "name": "Linia1", "left": 0, "top": 900, "width": 9000, "height": 0, "slant": "up", "lineWidth": 30},
   {"kind": "shape", "name": "Cadru", "left": 0, "top": 0, "width": 900, "height": 900, "shape": "oval", "backStyle": "opaque", "backColor": "#FF0000"},
   {"kind": "textBox", "name": "Optiunea_1_DA", "left": 0, "top": 0, "width": 270, "height": 270, "borderStyle": "solid", "booleanFormat": {"true": "X", "false": ".", "null": " "}},
   {"kind": "textBox", "name": "Curs", "left": 0, "top": 0, "width": 1000, "height": 200, "dataFormat": "#.##0,0000 \"lei\"", "formatLocale": "ro-RO"})"),
                   QStringLiteral(R"(, "font": "Arial", "fontSize": 9, "topMargin": 567)"),
                   QStringLiteral(R"(,
  {"kind": "reportHeader", "name": "Section4", "height": 0, "visible": false, "pageBreak": "after"})")),
        QStringLiteral("test.json"));
    EXPECT_EQ(l.name, QStringLiteral("Rep_Mic"));
    // The text has no "title" key: the title falls back to the name.
    EXPECT_EQ(l.title, QStringLiteral("Rep_Mic"));
    EXPECT_EQ(l.width, 9000);
    EXPECT_EQ(l.topMargin, 567);
    // Not set in the text, unlike topMargin above, so this is the default margin.
    EXPECT_EQ(l.bottomMargin, 1440);
    // Two sections of the base layout plus the added one. This has to be a fatal check because the
    // lines below index the vector.
    ASSERT_EQ(l.sections.size(), 3u);
    // Printed in the order of the kinds, not of the file.
    EXPECT_EQ(l.sections[0].kind, platform::ReportSectionKind::ReportHeader);
    // The header was written last in the file, yet it arrives at index 0 with its own settings, so
    // sorting moves whole sections and not just their kinds.
    EXPECT_FALSE(l.sections[0].visible);
    EXPECT_EQ(l.sections[0].pageBreak, platform::ReportPageBreak::After);
    EXPECT_EQ(l.sections[1].kind, platform::ReportSectionKind::PageHeader);
    // Sections are found without regard to case: the file spells the name "Detaliu".
    const auto *detail = l.findSection(QStringLiteral("DETALIU"));
    ASSERT_NE(detail, nullptr);
    // Unlike sections, controls keep the order of the file; the indexes below rely on it, with
    // "Suma" at 0 and the added ones at 1 to 5.
    ASSERT_EQ(detail->controls.size(), 6u);
    const auto &suma = detail->controls[0];
    EXPECT_EQ(suma.font.family, QStringLiteral("Arial"));   // the report's default
    EXPECT_DOUBLE_EQ(suma.font.pointSize, 9.0);
    // The pattern is kept as it was written in the file.
    EXPECT_EQ(suma.dataFormat.formatText(), QStringLiteral("#,##0.00"));
    const auto &fel = detail->controls[1];
    EXPECT_EQ(fel.caption, QStringLiteral("M0"));
    EXPECT_EQ(fel.alignment, platform::ReportAlignment::Center);
    EXPECT_TRUE(fel.font.bold);
    // The control's own size wins over the 9 points set for the whole report.
    EXPECT_DOUBLE_EQ(fel.font.pointSize, 6.0);
    // "Linia1": a line with "slant": "up" and a height of 0, which is accepted although it has no
    // extent downwards.
    EXPECT_TRUE(detail->controls[2].slantUp);
    EXPECT_EQ(detail->controls[2].lineWidth, 30);
    // The line gives no "borderStyle"; a line is solid by default.
    EXPECT_EQ(detail->controls[2].borderStyle, platform::ReportBorderStyle::Solid);
    EXPECT_EQ(detail->controls[3].shape, platform::ReportShape::Oval);
    EXPECT_EQ(detail->controls[3].backColor, QColor(255, 0, 0));
    // Present because the control has a "booleanFormat"; checked fatally since the next line reads
    // through the optional.
    ASSERT_TRUE(detail->controls[4].booleanFormat.has_value());
    EXPECT_EQ(detail->controls[4].booleanFormat->trueText, QStringLiteral("X"));
    // Follows from "formatLocale": "ro-RO". It tells how the pattern is to be read: in #.##0,0000
    // the point groups thousands and the comma starts the decimals.
    EXPECT_EQ(detail->controls[5].dataFormat.convention(), platform::FormatConvention::Romanian);
    // The convention of the pattern does not decide the output, the separators passed in do: first
    // the decimal one, then the grouping one. So 1234.5 gets four decimals from the pattern, but
    // prints as 1,234.5000 and not as 1.234,5000, followed by the quoted text.
    EXPECT_EQ(detail->controls[5].dataFormat.apply(1234.5, u'.', u','), QStringLiteral("1,234.5000 lei"));
}

// One rejected layout: a label for the test log, the text to parse and the whole message it must
// give.
struct ErrorCase {
    const char *what;
    QByteArray json;
    QString expected;
};

// A message leads from the outside in: source name, section, control, key, then the complaint.
// Levels that do not apply are left out, so an unknown key of the report has just the source and
// the key.
TEST(ReportLayout, RejectsWithLocatedMessages)
{
    // Some rules behind the table. Section and control names share one space and ignore case, so
    // "section2" collides with "Section2". A nameless control is counted from 1: "Suma" is first,
    // hence "controlul 2". A key that is valid for another kind, such as "caption" on a text box,
    // is as unknown as a misspelt one. The last three cases write their own JSON, because
    // layoutWith cannot leave out the width or the detail section; the one without a width also
    // has no sections, which shows that the width is complained of first.
    const ErrorCase cases[] = {
        {"unknown key of a control",
         layoutWith(QStringLiteral(R"(,
   {"kind": "textBox", "name": "Curs", "left": 0, "top": 0, "width": 10, "height": 10, "dataFromat": "0"})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "Curs": cheia "dataFromat": cheie necunoscuta pentru un control textBox)")},
        {"a key of another kind",
         layoutWith(QStringLiteral(R"(,
   {"kind": "textBox", "name": "Curs", "left": 0, "top": 0, "width": 10, "height": 10, "caption": "x"})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "Curs": cheia "caption": cheie necunoscuta pentru un control textBox)")},
        {"unknown control kind",
         layoutWith(QStringLiteral(R"(,
   {"kind": "button", "name": "B1", "left": 0, "top": 0, "width": 10, "height": 10})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "B1": cheia "kind": valoare necunoscuta "button" (una dintre "label", "textBox", "line", "shape"))")},
        {"duplicate control name in another case",
         layoutWith(QStringLiteral(R"(,
   {"kind": "label", "name": "SUMA", "left": 0, "top": 0, "width": 10, "height": 10})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "SUMA": numele "SUMA" este deja folosit de sectiunea "Detaliu": controlul "Suma")")},
        {"control named like a section",
         layoutWith(QStringLiteral(R"(,
   {"kind": "label", "name": "section2", "left": 0, "top": 0, "width": 10, "height": 10})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "section2": numele "section2" este deja folosit de sectiunea "Section2")")},
        {"unknown section kind",
         layoutWith(QString(), QString(), QStringLiteral(R"(,
  {"kind": "groupHeader", "name": "G1", "height": 10})")),
         QStringLiteral(R"(test.json: sectiunea "G1": cheia "kind": valoare necunoscuta "groupHeader" (una dintre "reportHeader", "pageHeader", "detail", "pageFooter", "reportFooter"))")},
        {"second section of one kind",
         layoutWith(QString(), QString(), QStringLiteral(R"(,
  {"kind": "pageHeader", "name": "Alt", "height": 10})")),
         QStringLiteral(R"(test.json: sectiunea "Alt": cheia "kind": o macheta are o singura sectiune de tipul "pageHeader")")},
        {"unknown key of a section",
         layoutWith(QString(), QString(), QStringLiteral(R"(,
  {"kind": "pageFooter", "name": "Section3", "height": 0, "canGrow": true})")),
         QStringLiteral(R"(test.json: sectiunea "Section3": cheia "canGrow": cheie necunoscuta)")},
        {"unknown key of the report",
         layoutWith(QString(), QStringLiteral(R"(, "orientation": 1)")),
         QStringLiteral(R"(test.json: cheia "orientation": cheie necunoscuta)")},
        {"missing position",
         layoutWith(QStringLiteral(R"(,
   {"kind": "line", "name": "Linia1", "left": 0, "width": 10, "height": 0})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "Linia1": lipseste cheia "top")")},
        {"control without a name is named by its place",
         layoutWith(QStringLiteral(R"(,
   {"kind": "line", "left": 0, "top": 0, "width": 10, "height": 0})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul 2: lipseste cheia "name")")},
        {"fractional twips",
         layoutWith(QStringLiteral(R"(,
   {"kind": "line", "name": "Linia1", "left": 0.5, "top": 0, "width": 10, "height": 0})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "Linia1": cheia "left": trebuie sa fie un numar intreg de twips de la 0 la 2000000)")},
        {"bad colour",
         layoutWith(QStringLiteral(R"(,
   {"kind": "label", "name": "L", "left": 0, "top": 0, "width": 10, "height": 10, "foreColor": "red"})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "L": cheia "foreColor": trebuie sa fie o culoare "#RRGGBB")")},
        {"unknown format locale",
         layoutWith(QStringLiteral(R"(,
   {"kind": "textBox", "name": "T", "left": 0, "top": 0, "width": 10, "height": 10, "dataFormat": "0", "formatLocale": "fr-FR"})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "T": cheia "formatLocale": valoare necunoscuta "fr-FR" (una dintre "en-US", "ro-RO"))")},
        {"two formats at once",
         layoutWith(QStringLiteral(R"(,
   {"kind": "textBox", "name": "T", "left": 0, "top": 0, "width": 10, "height": 10, "dataFormat": "0", "booleanFormat": {"true": "X", "false": ".", "null": " "}})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "T": cheia "booleanFormat": nu poate sta impreuna cu "dataFormat")")},
        {"boolean format without a text",
         layoutWith(QStringLiteral(R"(,
   {"kind": "textBox", "name": "T", "left": 0, "top": 0, "width": 10, "height": 10, "booleanFormat": {"true": "X", "false": "."}})")),
         QStringLiteral(R"(test.json: sectiunea "Detaliu": controlul "T": cheia "booleanFormat": lipseste cheia "null")")},
        {"no detail section",
         QByteArray(R"({"name": "R", "width": 10, "sections": [{"kind": "pageHeader", "name": "S", "height": 0}]})"),
         QStringLiteral(R"(test.json: cheia "sections": o macheta are nevoie de o sectiune de tipul "detail")")},
        {"missing width",
         QByteArray(R"({"name": "R", "sections": []})"),
         QStringLiteral(R"(test.json: lipseste cheia "width")")},
        {"not JSON",
         QByteArray("{\"name\": \"R\",\n \"width\": 10,\n oops}"),
         QStringLiteral("test.json: linia 3, coloana 3: nu este un text JSON valid")},
    };
    for (const ErrorCase &c : cases) {
        // Compares the full text, so a change of wording or of the path in a message has to be
        // made here as well. The check is not fatal: the remaining cases still run after a
        // mismatch.
        EXPECT_EQ(loadError(c.json), c.expected) << c.what;
    }
}

TEST(ReportLayout, LoadsFilesAndNamesTheMissingOne)
{
    // The macro must expand to a string literal, since it is joined with the rest of the path at
    // compile time.
    const QString path = QStringLiteral(CORVANE_TEST_DATA "/platform/report/Rep_Test.json");
    const ReportLayout l = ReportLayout::load(path);
    EXPECT_EQ(l.name, QStringLiteral("Rep_Test"));
    // The source is the path exactly as it was passed in; messages begin with it.
    EXPECT_EQ(l.source, path);
    ASSERT_NE(l.findSection(QStringLiteral("section5")), nullptr);
    // An unknown name gives a null pointer and no error, so callers have to test the result.
    EXPECT_EQ(l.findSection(QStringLiteral("Nu_Exista")), nullptr);

    QTemporaryDir dir;
    // A name inside a fresh temporary folder, where no such file can exist yet.
    const QString missing = dir.filePath(QStringLiteral("Rep_Lipsa.json"));
    try {
        ReportLayout::load(missing);
        FAIL() << "a missing file loaded";
    } catch (const ReportError &e) {
        // Just the beginning is compared; what follows it in the message is left open.
        EXPECT_TRUE(e.message().startsWith(missing + QStringLiteral(": fisierul nu poate fi citit"))) << e.what();
    }
}

// The family is looked up without regard to case ("arial"), and a family that has no replacement
// comes back unchanged.
TEST(ReportLayout, MapsTheFormsFontsToLiberation)
{
    EXPECT_EQ(platform::mappedFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(platform::mappedFontFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(platform::mappedFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(platform::mappedFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

} // namespace
