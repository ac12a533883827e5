#include "common/Operatii_String.h"

#include "common/Eroare.h"

std::int16_t Imparte_Sir(QStringList &pieces, const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        throw Eroare::apelNevalid();
    pieces.clear();
    pieces.append(QString());

    // The count is a 16-bit number: a text that would give more pieces fails
    // before any of them is stored.
    const qsizetype occurrences = text.count(separator, Qt::CaseSensitive);
    if (occurrences + 1 > 32767)
        throw Eroare::depasire();

    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, start, Qt::CaseSensitive);
        if (at < 0) {
            pieces.append(text.mid(start));
            break;
        }
        pieces.append(text.mid(start, at - start));
        start = at + separator.size();
    }
    return static_cast<std::int16_t>(pieces.size() - 1);
}
