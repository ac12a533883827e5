#include "common/Verifica_Null.h"

#include "platform/Dialogs.h"

using platform::Variant;

bool Este_Gol(const Variant &value, const QString &field, bool showMessage)
{
    bool blank = false;
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        blank = true;
        break;
    case Variant::Kind::Text:
        // One blank is what a cleared fixed-width field leaves; two are data.
        blank = value.text().isEmpty() || value.text() == QStringLiteral(" ");
        break;
    case Variant::Kind::Number:
        blank = false;
        break;
    }
    if (blank && showMessage) {
        try {
            platform::Dialogs::msgBox(field + QStringLiteral("  -  Obligatoriu de completat !"),
                                      platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                                      QStringLiteral("EROARE"));
        } catch (...) {
            // The answer is the same whether or not the box could be shown.
        }
    }
    return blank;
}

Variant Implicit_Daca_Gol(const Variant &value, const Variant &implicit)
{
    if (value.isNull() || value.isEmpty() || (value.isText() && value.text().isEmpty()))
        return implicit;
    return value;
}

Variant Implicit_Daca_Zero(const Variant &value, const Variant &implicit)
{
    if (value.isNull() || value.isEmpty())
        return implicit;
    // A number is judged by its text in the user's format, so 0.5 under ","
    // ("0,5") reads 0 and gives the default, as it always has.
    const QString text = value.text();
    if (text.isEmpty() || platform::leadingNumber(text) == 0.0)
        return implicit;
    return value;
}
