#pragma once
// A report layout as data: the design of one banded report, loaded from JSON.
// DataReport (DataReport.h) prints it; this file only reads and checks it.
//
// ---------------------------------------------------------------------------
// The JSON format
// ---------------------------------------------------------------------------
// Lengths are whole twips (1440 to the inch, 567 to the cm), font sizes points.
// Keys are spelled exactly as below (letter case counts); a key that is not
// listed for the object, or listed for another kind of control, is an error.
// Every name (report sections and controls alike) appears once in a layout,
// letter case aside; the program finds them without regard to case. Files are
// UTF-8. One control per line keeps a layout reviewable.
//
// The report (top-level object):
//   "name"      text, required   the layout's name, e.g. "Rep_DVV_pag_1"
//   "title"     text             the print job's name (default: the name)
//   "width"     number, required the report width in twips: the width of every
//                                band; it must fit between the left and right
//                                margins of the paper, or the print is refused
//   "font"      text             default font family of labels and text boxes
//                                (default "Times New Roman")
//   "fontSize"  number           default size in points (default 8.25)
//   "topMargin", "bottomMargin", "leftMargin", "rightMargin"
//               number           design margins in twips (default 1440); each
//                                print run sets its own
//   "sections"  array, required  the sections, each an object as below
//
// A section:
//   "kind"      required  "reportHeader", "pageHeader", "detail", "pageFooter"
//                         or "reportFooter"; exactly one "detail", at most one
//                         of each other kind; listed in any order, printed in
//                         the order of the kinds as named here
//   "name"      text, required, e.g. "Detaliu"
//   "height"    number, required  twips (0 allowed)
//   "visible"   true/false        default true; a hidden section takes no room
//   "pageBreak" "none" (default), "before", "after" or "beforeAndAfter":
//                         start a new page before / after each band of it
//   "controls"  array     the section's controls, in their order (a control's
//                         position 1..count is its place in this array)
//
// A control (every kind):
//   "kind"      required  "label", "textBox", "line" or "shape"
//   "name"      text, required
//   "left", "top"        number, required  twips from the band's top-left corner
//                        (not checked against the band: a control below its
//                        band's height prints there, over the next band)
//   "width", "height"    number, required  twips (0 allowed: a line's height 0 is
//                        a horizontal rule, width 0 a vertical one)
//   "visible"   true/false  default true
//   "borderStyle"  "none", "solid", "dash", "dot", "dashDot", "dashDotDot":
//                  the frame of a label or text box (default "none"), the
//                  stroke of a line or shape (default "solid"; "none" hides it)
//   "borderColor"  "#RRGGBB", default "#000000"
//   "lineWidth"    number, twips, default 15 (one screen pixel)
//
// Labels and text boxes also take:
//   "font"      text      family; "Times New Roman" prints as Liberation Serif,
//                         "Arial" as Liberation Sans, "Courier New" as
//                         Liberation Mono (the same metrics)
//   "fontSize"  number    points
//   "bold", "italic", "underline"   true/false, default false
//   "align"     "left" (default), "right" or "center"
//   "foreColor" "#RRGGBB", default "#000000"
//   "backStyle" "transparent" (default) or "opaque"
//   "backColor" "#RRGGBB", default "#FFFFFF" (painted only when opaque)
//   "wordWrap"  true/false, default true: long texts break at blanks within
//               the width; the text's own line breaks (CR LF, LF, CR) always
//               break. How a text too long for its control prints: DataReport.h.
// Labels only:
//   "caption"   text, the label's text (default empty)
// Text boxes only:
//   "dataField" text, the column shown (default none: prints nothing); the
//               print procedures usually set it at run time
//   "dataFormat"    text, a format text (NumberFormat.h); absent = general
//   "formatLocale"  "en-US" (default) or "ro-RO": the convention the format
//                   text was stored in ("#.##0,0000" is stored as "ro-RO")
//   "booleanFormat" {"true": text, "false": text, "null": text}: a yes/no
//                   format, e.g. {"true": "X", "false": ".", "null": " "};
//                   not together with "dataFormat". A number other than 0 is
//                   true, 0 false, Null the "null" text; a text "True"/"False"
//                   or one that reads as a number counts as that, any other
//                   text prints as it is
// Lines also take:
//   "slant"     "down" (default: from top-left to bottom-right) or "up" (from
//               bottom-left to top-right); irrelevant for straight rules
// Shapes also take:
//   "shape"     "rectangle" (default), "square", "oval", "circle",
//               "roundedRectangle" or "roundedSquare" (square and circle: the
//               largest one centred in the control)
//   "backStyle", "backColor"   as for labels
//
// Example:
//   {"name": "Rep_Test", "width": 10410, "font": "Times New Roman", "fontSize": 9,
//    "sections": [
//     {"kind": "pageHeader", "name": "Section2", "height": 435, "controls": [
//      {"kind": "label", "name": "Label5", "left": 0, "top": 0, "width": 10410, "height": 300, "caption": "TITLU", "align": "center", "bold": true}
//     ]},
//     {"kind": "detail", "name": "Detaliu", "height": 14595, "controls": [
//      {"kind": "textBox", "name": "Suma", "left": 120, "top": 300, "width": 1695, "height": 255, "align": "right", "dataFormat": "#,##0.00"},
//      {"kind": "line", "name": "Line1", "left": 0, "top": 600, "width": 10410, "height": 0}
//     ]}
//    ]}
//
// Errors: a file that cannot be read, is no JSON, or breaks a rule above
// throws ReportError with a located message: the file, then the section and
// control by name (or by place when the name is missing), then the key, e.g.
//   ":/layouts/Rep_DVV_pag_1.json: sectiunea "Detaliu": controlul "Suma": cheia "dataFromat":
//    cheie necunoscuta pentru un control textBox"
// ---------------------------------------------------------------------------
#include "platform/NumberFormat.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {

class ReportError : public std::runtime_error {
public:
    enum class Kind {
        LayoutFile,     // the layout could not be read or breaks a rule
        UnknownName,    // a section or control that the layout does not hold
        UnknownColumn,  // a DataField that the data source does not hold
        WrongKind,      // a property that this kind of control does not have
        PrintFailed,    // the printer or PDF file could not be written
        DoesNotFit,     // the report is larger than the paper between the margins
    };
    ReportError(Kind kind, const QString &message);
    Kind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

enum class ReportSectionKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };
enum class ReportControlKind { Label, TextBox, Line, Shape };
enum class ReportAlignment { Left, Right, Center };
enum class ReportBorderStyle { None, Solid, Dash, Dot, DashDot, DashDotDot };
enum class ReportShape { Rectangle, Square, Oval, Circle, RoundedRectangle, RoundedSquare };
enum class ReportPageBreak { None, Before, After, BeforeAndAfter };

struct ReportFont {
    QString family;          // as designed ("Times New Roman"); mapped when painting
    double pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ReportBooleanFormat {
    QString trueText;
    QString falseText;
    QString nullText;
};

struct ReportControlDesign {
    ReportControlKind kind = ReportControlKind::Label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;   // twips, relative to the band
    bool visible = true;
    ReportBorderStyle borderStyle = ReportBorderStyle::None;
    QColor borderColor = Qt::black;
    int lineWidth = 15;                              // twips
    // Labels and text boxes.
    ReportFont font;
    ReportAlignment alignment = ReportAlignment::Left;
    QColor foreColor = Qt::black;
    bool backOpaque = false;
    QColor backColor = Qt::white;
    bool wordWrap = true;
    QString caption;                                 // labels
    bool captionIsNumber = false;                    // labels: set from a number (never broken across lines)
    QString dataField;                               // text boxes
    NumberFormat dataFormat;                         // text boxes; general when absent
    std::optional<ReportBooleanFormat> booleanFormat; // text boxes
    // Lines and shapes.
    bool slantUp = false;
    ReportShape shape = ReportShape::Rectangle;
};

struct ReportSectionDesign {
    ReportSectionKind kind = ReportSectionKind::Detail;
    QString name;
    int height = 0;                                  // twips
    bool visible = true;
    ReportPageBreak pageBreak = ReportPageBreak::None;
    std::vector<ReportControlDesign> controls;       // in their order (position 1..n)
};

struct ReportLayout {
    QString source;          // the file it was read from (for messages)
    QString name;
    QString title;
    int width = 0;           // twips
    int topMargin = 1440, bottomMargin = 1440, leftMargin = 1440, rightMargin = 1440;
    std::vector<ReportSectionDesign> sections;       // in print order of their kinds

    // Reads a layout from a file or a Qt resource (":/layouts/x.json").
    // Throws ReportError (Kind::LayoutFile) with a located message.
    static ReportLayout load(const QString &path);
    // The same from bytes; sourceName names them in messages.
    static ReportLayout parse(const QByteArray &json, const QString &sourceName);

    // Without regard to case; nullptr when absent.
    const ReportSectionDesign *findSection(const QString &name) const;
    const ReportSectionDesign *findSection(ReportSectionKind kind) const;
};

// The family that paints a designed family: the metric-compatible Liberation
// fonts for the Windows families the forms were drawn with, FreeSans for the
// windows' MS Sans Serif, others unchanged.
QString mappedFontFamily(const QString &designFamily);

// Names compare without regard to case throughout the report engine.
bool reportNamesEqual(const QString &a, const QString &b);

} // namespace platform
