/*
 * Turns the JSON text of a report design into a ReportLayout, or throws a ReportError that names
 * the source, the place and the problem. ReportLayout::load() reads the file and hands its bytes
 * to parse(), which walks the sections and passes each control to readControl(). All values go
 * through one Reader, which checks type and range and fills in defaults, so a layout that comes
 * back has been checked as a whole. Unknown keys are errors, not ignored. The sections are sorted
 * by kind last, and findSection() then looks them up by name or kind.
 */
#include "platform/ReportLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace platform {

// The message is kept twice: as UTF-8 in the base class for what(), and as a QString for callers
// that show it.
ReportError::ReportError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{
}

bool reportNamesEqual(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Names are compared trimmed and without regard to case, so " arial " gives "Liberation Sans"; a
// family that is not listed, such as "Verdana", comes back trimmed but otherwise unchanged.
// parse() does not call this: a layout keeps the family names of its design.
QString mappedFontFamily(const QString &designFamily)
{
    const QString f = designFamily.trimmed();
    if (reportNamesEqual(f, QStringLiteral("Times New Roman")))
        return QStringLiteral("Liberation Serif");
    if (reportNamesEqual(f, QStringLiteral("Arial")))
        return QStringLiteral("Liberation Sans");
    if (reportNamesEqual(f, QStringLiteral("Courier New")))
        return QStringLiteral("Liberation Mono");
    // The forms' own font, a bitmap font of Windows: FreeSans matched its
    // captions' widths closest of the free fonts measured (within 2 pixels in
    // 8.25 points), where Liberation Sans runs wider and DejaVu Sans far wider.
    if (reportNamesEqual(f, QStringLiteral("MS Sans Serif")))
        return QStringLiteral("FreeSans");
    return f;
}

namespace {

// Lengths beyond this are typing errors, not layouts (it is about 35 m).
constexpr double kMaxTwips = 2000000.0;

// Typed access to the keys of a JSON object. Each getter returns a checked value, returns the
// fallback when the key is absent, or throws through fail(). A key present with null is not
// absent: it has the wrong type and is refused. The object being read and its place are passed in
// at each call; the reader itself holds only the source name for the messages.
class Reader {
public:
    explicit Reader(QString source) : source_(std::move(source)) {}

    // Builds "source: where: problem", leaving out the middle part when the fault concerns the
    // whole layout. Being noreturn, it lets choice() end in a call to it without a return value.
    [[noreturn]] void fail(const QString &where, const QString &problem) const
    {
        QString text = source_;
        if (!where.isEmpty())
            text += QStringLiteral(": ") + where;
        throw ReportError(ReportError::Kind::LayoutFile, text + QStringLiteral(": ") + problem);
    }

    // Extends a place by one key, so that nested places read from the outside in: section,
    // control, key.
    static QString keyAt(const QString &where, const QString &key)
    {
        const QString k = QStringLiteral("cheia \"%1\"").arg(key);
        return where.isEmpty() ? k : where + QStringLiteral(": ") + k;
    }

    // Key names are compared with regard to case. Without this check a misspelt optional key, say
    // "Bold" for "bold", would count as absent and its default would be used without a word.
    // forWhat names the control kind in the message and is empty for other objects.
    void allowOnly(const QJsonObject &o, const QString &where, const QStringList &keys,
                   const QString &forWhat) const
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key())) {
                if (forWhat.isEmpty())
                    fail(keyAt(where, it.key()), QStringLiteral("cheie necunoscuta"));
                fail(keyAt(where, it.key()), QStringLiteral("cheie necunoscuta pentru un control %1").arg(forWhat));
            }
        }
    }

    // An empty text is a valid value here and does not bring in the fallback; callers that need a
    // name check for blanks themselves.
    QString text(const QJsonObject &o, const QString &where, const QString &key, bool required,
                 const QString &fallback = QString()) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("lipseste cheia \"%1\"").arg(key));
            return fallback;
        }
        if (!v.isString())
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie un text"));
        return v.toString();
    }

    // JSON has one number type, so whole numbers are checked by value: 1440.0 passes, 12.5 and -1
    // do not. The upper limit also keeps the conversion to int within range. The fallback is
    // returned unchecked.
    int twips(const QJsonObject &o, const QString &where, const QString &key, bool required,
              int fallback = 0) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("lipseste cheia \"%1\"").arg(key));
            return fallback;
        }
        if (!v.isDouble())
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie un numar de twips"));
        const double d = v.toDouble();
        if (d != std::floor(d) || d < 0 || d > kMaxTwips)
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie un numar intreg de twips de la 0 la %1")
                                        .arg(qint64(kMaxTwips)));
        return int(d);
    }

    // Fractions are allowed, as in 8.25; the range is above 0 up to and including 500.
    double points(const QJsonObject &o, const QString &where, const QString &key, double fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || v.toDouble() <= 0 || v.toDouble() > 500)
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie o marime in puncte mai mare decit 0"));
        return v.toDouble();
    }

    bool flag(const QJsonObject &o, const QString &where, const QString &key, bool fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie true sau false"));
        return v.toBool();
    }

    // The pattern is checked first because QColor also takes colour names and short forms such as
    // "red" or "#F00", which a layout may not use. The expression is static, so it is compiled
    // once and not for each colour.
    QColor color(const QJsonObject &o, const QString &where, const QString &key, QColor fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        static const QRegularExpression rx(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!v.isString() || !rx.match(v.toString()).hasMatch())
            fail(keyAt(where, key), QStringLiteral("trebuie sa fie o culoare \"#RRGGBB\""));
        return QColor(v.toString());
    }

    // Maps a text to the value paired with it in options, compared with regard to case. The names
    // passed over are gathered on the way, so that after a loop without a match the message can
    // list every accepted one. With required set, the fallback is never returned and only fills
    // the parameter.
    template <typename E>
    E choice(const QJsonObject &o, const QString &where, const QString &key,
             const std::vector<std::pair<QString, E>> &options, E fallback, bool required = false) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("lipseste cheia \"%1\"").arg(key));
            return fallback;
        }
        QStringList names;
        for (const auto &[name, value] : options) {
            if (v.isString() && v.toString() == name)
                return value;
            names << QStringLiteral("\"%1\"").arg(name);
        }
        // A value that is not a text, such as a number, cannot be quoted back, so the message
        // speaks of it in general terms.
        const QString given = v.isString() ? QStringLiteral("\"%1\"").arg(v.toString())
                                           : QStringLiteral("aceasta valoare");
        fail(keyAt(where, key), QStringLiteral("valoare necunoscuta %1 (una dintre %2)")
                                    .arg(given, names.join(QStringLiteral(", "))));
    }

private:
    QString source_;
};

// Names a section or control for messages before its own name has been checked, so a missing,
// empty or non-text name must not fail here. Such an object is given by its position counted from
// 1: index 2 of the controls becomes "controlul 3".
QString placeName(const QString &what, const QJsonObject &o, int index)
{
    const QJsonValue n = o.value(QStringLiteral("name"));
    if (n.isString() && !n.toString().isEmpty())
        return QStringLiteral("%1 \"%2\"").arg(what, n.toString());
    return QStringLiteral("%1 %2").arg(what).arg(index + 1);
}

// Shared by all control kinds; only the default style differs between them, which readControl()
// chooses.
const std::vector<std::pair<QString, ReportBorderStyle>> kBorderStyles = {
    {QStringLiteral("none"), ReportBorderStyle::None},
    {QStringLiteral("solid"), ReportBorderStyle::Solid},
    {QStringLiteral("dash"), ReportBorderStyle::Dash},
    {QStringLiteral("dot"), ReportBorderStyle::Dot},
    {QStringLiteral("dashDot"), ReportBorderStyle::DashDot},
    {QStringLiteral("dashDotDot"), ReportBorderStyle::DashDotDot},
};

// Reads one control in an order that matters: the kind first, since it decides which keys are
// allowed, then the key check, then the values. Fields that do not belong to the kind keep the
// defaults of ReportControlDesign. Whether the name is unique is left to parse(), which knows the
// other names.
ReportControlDesign readControl(const Reader &r, const QJsonObject &o, const QString &where,
                                const ReportFont &defaultFont)
{
    static const QStringList common = {
        QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("top"),
        QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("visible"),
        QStringLiteral("borderStyle"), QStringLiteral("borderColor"), QStringLiteral("lineWidth")};
    // Keys for labels and text boxes. A shape takes just backStyle and backColor of these, added
    // in its own case below.
    static const QStringList textKeys = {
        QStringLiteral("font"), QStringLiteral("fontSize"), QStringLiteral("bold"),
        QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("align"),
        QStringLiteral("foreColor"), QStringLiteral("backStyle"), QStringLiteral("backColor"),
        QStringLiteral("wordWrap")};

    // The kind is required, so the Label passed as fallback is never used.
    ReportControlDesign c;
    c.kind = r.choice<ReportControlKind>(o, where, QStringLiteral("kind"),
                                         {{QStringLiteral("label"), ReportControlKind::Label},
                                          {QStringLiteral("textBox"), ReportControlKind::TextBox},
                                          {QStringLiteral("line"), ReportControlKind::Line},
                                          {QStringLiteral("shape"), ReportControlKind::Shape}},
                                         ReportControlKind::Label, true);
    // Starts as a copy, because the shared static list must stay the same for the next control.
    QStringList allowed = common;
    QString kindName;
    switch (c.kind) {
    case ReportControlKind::Label:
        kindName = QStringLiteral("label");
        allowed << textKeys << QStringLiteral("caption");
        break;
    case ReportControlKind::TextBox:
        kindName = QStringLiteral("textBox");
        allowed << textKeys << QStringLiteral("dataField") << QStringLiteral("dataFormat")
                << QStringLiteral("formatLocale") << QStringLiteral("booleanFormat");
        break;
    case ReportControlKind::Line:
        kindName = QStringLiteral("line");
        allowed << QStringLiteral("slant");
        break;
    case ReportControlKind::Shape:
        kindName = QStringLiteral("shape");
        allowed << QStringLiteral("shape") << QStringLiteral("backStyle") << QStringLiteral("backColor");
        break;
    }
    // Refuses keys of another kind as well as unknown ones: a "caption" on a text box is an error,
    // not a value silently dropped.
    r.allowOnly(o, where, allowed, kindName);

    c.name = r.text(o, where, QStringLiteral("name"), true);
    if (c.name.trimmed().isEmpty())
        r.fail(Reader::keyAt(where, QStringLiteral("name")), QStringLiteral("nu poate fi gol"));
    c.left = r.twips(o, where, QStringLiteral("left"), true);
    c.top = r.twips(o, where, QStringLiteral("top"), true);
    c.width = r.twips(o, where, QStringLiteral("width"), true);
    c.height = r.twips(o, where, QStringLiteral("height"), true);
    c.visible = r.flag(o, where, QStringLiteral("visible"), true);
    // Lines and shapes get a solid stroke unless the layout says otherwise; labels and text boxes
    // get no border.
    const bool stroked = c.kind == ReportControlKind::Line || c.kind == ReportControlKind::Shape;
    c.borderStyle = r.choice(o, where, QStringLiteral("borderStyle"), kBorderStyles,
                             stroked ? ReportBorderStyle::Solid : ReportBorderStyle::None);
    c.borderColor = r.color(o, where, QStringLiteral("borderColor"), Qt::black);
    // 15 twips are 0.75 points, as a point has 20 twips.
    c.lineWidth = r.twips(o, where, QStringLiteral("lineWidth"), false, 15);

    const bool hasText = c.kind == ReportControlKind::Label || c.kind == ReportControlKind::TextBox;
    if (hasText) {
        // Family and size are inherited from the layout's top level; bold, italic and underline
        // are not and start as false for each control.
        c.font.family = r.text(o, where, QStringLiteral("font"), false, defaultFont.family);
        c.font.pointSize = r.points(o, where, QStringLiteral("fontSize"), defaultFont.pointSize);
        c.font.bold = r.flag(o, where, QStringLiteral("bold"), false);
        c.font.italic = r.flag(o, where, QStringLiteral("italic"), false);
        c.font.underline = r.flag(o, where, QStringLiteral("underline"), false);
        c.alignment = r.choice<ReportAlignment>(o, where, QStringLiteral("align"),
                                                {{QStringLiteral("left"), ReportAlignment::Left},
                                                 {QStringLiteral("right"), ReportAlignment::Right},
                                                 {QStringLiteral("center"), ReportAlignment::Center}},
                                                ReportAlignment::Left);
        c.foreColor = r.color(o, where, QStringLiteral("foreColor"), Qt::black);
        c.wordWrap = r.flag(o, where, QStringLiteral("wordWrap"), true);
    }
    // Reading these for a line would be pointless, as allowOnly() has already refused both keys
    // there.
    if (hasText || c.kind == ReportControlKind::Shape) {
        c.backOpaque = r.choice<bool>(o, where, QStringLiteral("backStyle"),
                                      {{QStringLiteral("transparent"), false},
                                       {QStringLiteral("opaque"), true}},
                                      false);
        c.backColor = r.color(o, where, QStringLiteral("backColor"), Qt::white);
    }
    // The caption may be absent and is then empty.
    if (c.kind == ReportControlKind::Label)
        c.caption = r.text(o, where, QStringLiteral("caption"), false);
    if (c.kind == ReportControlKind::TextBox) {
        c.dataField = r.text(o, where, QStringLiteral("dataField"), false);
        // The convention is read before the format text because NumberFormat takes both when it is
        // built. Without "dataFormat" it is built from an empty text.
        const FormatConvention conv = r.choice<FormatConvention>(
            o, where, QStringLiteral("formatLocale"),
            {{QStringLiteral("en-US"), FormatConvention::English},
             {QStringLiteral("ro-RO"), FormatConvention::Romanian}},
            FormatConvention::English);
        const QString fmt = r.text(o, where, QStringLiteral("dataFormat"), false);
        c.dataFormat = NumberFormat(fmt, conv);
        const QJsonValue b = o.value(QStringLiteral("booleanFormat"));
        if (!b.isUndefined()) {
            const QString bw = Reader::keyAt(where, QStringLiteral("booleanFormat"));
            // The presence of the key counts, not its content: even an empty "dataFormat" beside
            // "booleanFormat" is refused, so a text box never carries two competing formats.
            if (o.contains(QStringLiteral("dataFormat")))
                r.fail(bw, QStringLiteral("nu poate sta impreuna cu \"dataFormat\""));
            if (!b.isObject())
                r.fail(bw, QStringLiteral("trebuie sa fie un obiect {\"true\": ..., \"false\": ..., \"null\": ...}"));
            const QJsonObject bo = b.toObject();
            // forWhat is empty since this is an object inside a control, not a control.
            r.allowOnly(bo, bw, {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("null")},
                        QString());
            // All three texts must be given, though each may be empty. The result is stored only
            // here, so a control without the key keeps the field's default.
            ReportBooleanFormat bf;
            bf.trueText = r.text(bo, bw, QStringLiteral("true"), true);
            bf.falseText = r.text(bo, bw, QStringLiteral("false"), true);
            bf.nullText = r.text(bo, bw, QStringLiteral("null"), true);
            c.booleanFormat = bf;
        }
    }
    if (c.kind == ReportControlKind::Line)
        c.slantUp = r.choice<bool>(o, where, QStringLiteral("slant"),
                                   {{QStringLiteral("down"), false}, {QStringLiteral("up"), true}},
                                   false);
    if (c.kind == ReportControlKind::Shape)
        c.shape = r.choice<ReportShape>(
            o, where, QStringLiteral("shape"),
            {{QStringLiteral("rectangle"), ReportShape::Rectangle},
             {QStringLiteral("square"), ReportShape::Square},
             {QStringLiteral("oval"), ReportShape::Oval},
             {QStringLiteral("circle"), ReportShape::Circle},
             {QStringLiteral("roundedRectangle"), ReportShape::RoundedRectangle},
             {QStringLiteral("roundedSquare"), ReportShape::RoundedSquare}},
            ReportShape::Rectangle);
    return c;
}

} // namespace

// The path doubles as the source name, so messages from parse() begin with the file. An unreadable
// file gives the same error kind as a faulty layout, LayoutFile, and callers can handle both
// alike.
ReportLayout ReportLayout::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::Kind::LayoutFile,
                          QStringLiteral("%1: fisierul nu poate fi citit").arg(path));
    return parse(file.readAll(), path);
}

// Stops at the first problem by throwing; the layout is a local until the end, so no half-filled
// one reaches the caller.
ReportLayout ReportLayout::parse(const QByteArray &json, const QString &sourceName)
{
    const Reader r(sourceName);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        const QByteArray before = json.left(err.offset);
        const int line = int(before.count('\n')) + 1;
        const int column = int(err.offset - (before.lastIndexOf('\n') + 1)) + 1;
        r.fail(QStringLiteral("linia %1, coloana %2").arg(line).arg(column),
               QStringLiteral("nu este un text JSON valid"));
    }
    // Valid JSON may also be a list at the top, which has no keys to read.
    if (!doc.isObject())
        r.fail(QString(), QStringLiteral("macheta trebuie sa fie un obiect JSON"));
    const QJsonObject top = doc.object();
    r.allowOnly(top, QString(),
                {QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("width"),
                 QStringLiteral("font"), QStringLiteral("fontSize"), QStringLiteral("topMargin"),
                 QStringLiteral("bottomMargin"), QStringLiteral("leftMargin"),
                 QStringLiteral("rightMargin"), QStringLiteral("sections")},
                QString());

    ReportLayout layout;
    layout.source = sourceName;
    layout.name = r.text(top, QString(), QStringLiteral("name"), true);
    if (layout.name.trimmed().isEmpty())
        r.fail(Reader::keyAt(QString(), QStringLiteral("name")), QStringLiteral("nu poate fi gol"));
    // Read after the name, which stands in when there is no title. An empty title that is given
    // stays empty.
    layout.title = r.text(top, QString(), QStringLiteral("title"), false, layout.name);
    layout.width = r.twips(top, QString(), QStringLiteral("width"), true);
    // The default for all four margins is 1440 twips, one inch.
    layout.topMargin = r.twips(top, QString(), QStringLiteral("topMargin"), false, 1440);
    layout.bottomMargin = r.twips(top, QString(), QStringLiteral("bottomMargin"), false, 1440);
    layout.leftMargin = r.twips(top, QString(), QStringLiteral("leftMargin"), false, 1440);
    layout.rightMargin = r.twips(top, QString(), QStringLiteral("rightMargin"), false, 1440);
    ReportFont defaultFont;
    // The fallback for controls without a font of their own. It must be read before the sections,
    // which hand it to readControl(). The name is the design's, not the one mappedFontFamily()
    // would give.
    defaultFont.family = r.text(top, QString(), QStringLiteral("font"), false,
                                QStringLiteral("Times New Roman"));
    defaultFont.pointSize = r.points(top, QString(), QStringLiteral("fontSize"), 8.25);

    // Checked by hand, as Reader has no getter for lists; absent and wrongly typed get different
    // messages.
    const QJsonValue sv = top.value(QStringLiteral("sections"));
    if (sv.isUndefined())
        r.fail(QString(), QStringLiteral("lipseste cheia \"sections\""));
    if (!sv.isArray())
        r.fail(Reader::keyAt(QString(), QStringLiteral("sections")), QStringLiteral("trebuie sa fie o lista"));

    QHash<QString, QString> names;   // upper-cased name -> where it was first met
    // Sections and controls share one set of names across the whole layout, without regard to
    // case: a control "TOTAL" clashes with a section "Total", and the message tells where the
    // first one stands.
    auto claim = [&](const QString &name, const QString &where) {
        const QString key = name.toUpper();
        if (names.contains(key))
            r.fail(where, QStringLiteral("numele \"%1\" este deja folosit de %2").arg(name, names.value(key)));
        names.insert(key, where);
    };

    const QJsonArray sections = sv.toArray();
    QSet<int> kindsSeen;
    for (int si = 0; si < sections.size(); ++si) {
        // Must come before toObject(), which turns any other value into an empty object; the
        // message would then complain of a missing key instead.
        if (!sections.at(si).isObject())
            r.fail(QStringLiteral("sectiunea %1").arg(si + 1), QStringLiteral("trebuie sa fie un obiect"));
        const QJsonObject so = sections.at(si).toObject();
        const QString where = placeName(QStringLiteral("sectiunea"), so, si);
        r.allowOnly(so, where,
                    {QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("height"),
                     QStringLiteral("visible"), QStringLiteral("pageBreak"), QStringLiteral("controls")},
                    QString());
        ReportSectionDesign s;
        // Required, so the Detail given as fallback is never returned.
        s.kind = r.choice<ReportSectionKind>(
            so, where, QStringLiteral("kind"),
            {{QStringLiteral("reportHeader"), ReportSectionKind::ReportHeader},
             {QStringLiteral("pageHeader"), ReportSectionKind::PageHeader},
             {QStringLiteral("detail"), ReportSectionKind::Detail},
             {QStringLiteral("pageFooter"), ReportSectionKind::PageFooter},
             {QStringLiteral("reportFooter"), ReportSectionKind::ReportFooter}},
            ReportSectionKind::Detail, true);
        // Each kind may appear once, which lets findSection(kind) stop at its first match. The
        // kind can be quoted from the JSON here because choice() has already accepted it as a
        // text.
        if (kindsSeen.contains(int(s.kind)))
            r.fail(Reader::keyAt(where, QStringLiteral("kind")),
                   QStringLiteral("o macheta are o singura sectiune de tipul \"%1\"")
                       .arg(so.value(QStringLiteral("kind")).toString()));
        kindsSeen.insert(int(s.kind));
        s.name = r.text(so, where, QStringLiteral("name"), true);
        if (s.name.trimmed().isEmpty())
            r.fail(Reader::keyAt(where, QStringLiteral("name")), QStringLiteral("nu poate fi gol"));
        // Claimed before the section's controls, so a control that repeats its own section's name
        // is the one reported.
        claim(s.name, where);
        s.height = r.twips(so, where, QStringLiteral("height"), true);
        s.visible = r.flag(so, where, QStringLiteral("visible"), true);
        s.pageBreak = r.choice<ReportPageBreak>(
            so, where, QStringLiteral("pageBreak"),
            {{QStringLiteral("none"), ReportPageBreak::None},
             {QStringLiteral("before"), ReportPageBreak::Before},
             {QStringLiteral("after"), ReportPageBreak::After},
             {QStringLiteral("beforeAndAfter"), ReportPageBreak::BeforeAndAfter}},
            ReportPageBreak::None);
        // The key may be absent: toArray() then gives an empty list and the section simply has no
        // controls. Any other non-list value, null included, is refused.
        const QJsonValue cv = so.value(QStringLiteral("controls"));
        if (!cv.isUndefined() && !cv.isArray())
            r.fail(Reader::keyAt(where, QStringLiteral("controls")), QStringLiteral("trebuie sa fie o lista"));
        const QJsonArray controls = cv.toArray();
        for (int ci = 0; ci < controls.size(); ++ci) {
            // The place by number alone, for an entry that is no object and so has no name to
            // show.
            const QString cwhereBare = QStringLiteral("controlul %1").arg(ci + 1);
            if (!controls.at(ci).isObject())
                r.fail(where + QStringLiteral(": ") + cwhereBare, QStringLiteral("trebuie sa fie un obiect"));
            const QJsonObject co = controls.at(ci).toObject();
            const QString cwhere = where + QStringLiteral(": ") + placeName(QStringLiteral("controlul"), co, ci);
            ReportControlDesign c = readControl(r, co, cwhere, defaultFont);
            // readControl() has already refused a blank name, so what is claimed here is a real
            // one. This must come before the move below, which may leave c.name empty.
            claim(c.name, cwhere);
            s.controls.push_back(std::move(c));
        }
        layout.sections.push_back(std::move(s));
    }
    // Asked after the loop, since the detail section may stand anywhere in the list. An empty list
    // of sections fails here too.
    if (!kindsSeen.contains(int(ReportSectionKind::Detail)))
        r.fail(Reader::keyAt(QString(), QStringLiteral("sections")),
               QStringLiteral("o macheta are nevoie de o sectiune de tipul \"detail\""));
    // Bands print in the order of their kinds, whatever the file's order.
    std::stable_sort(layout.sections.begin(), layout.sections.end(),
                     [](const ReportSectionDesign &a, const ReportSectionDesign &b) {
                         // Compares the enumerators' numbers, so ReportSectionKind must list its
                         // kinds in print order; a kind added at the wrong place there would
                         // change the order of the bands.
                         return int(a.kind) < int(b.kind);
                     });
    return layout;
}

// Returns a pointer into this layout's own list, or nullptr when no section has the name. It holds
// only while the layout lives and its sections are not changed.
const ReportSectionDesign *ReportLayout::findSection(const QString &name) const
{
    for (const auto &s : sections)
        if (reportNamesEqual(s.name, name))
            return &s;
    return nullptr;
}

// The pointer has the same limits as the one found by name. Only the detail section is certain to
// exist after parse(), so callers must expect nullptr for the other kinds. Sections marked as not
// visible are found as well.
const ReportSectionDesign *ReportLayout::findSection(ReportSectionKind kind) const
{
    for (const auto &s : sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

} // namespace platform
