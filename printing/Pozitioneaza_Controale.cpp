/*
 * Applies one layout's positioning rows to a report, in the order the query returns them. Within a
 * row the moves come first and the optional label caption last, so a failure while moving leaves
 * that row's caption unset.
 */
#include "printing/Pozitioneaza_Controale.h"

#include "common/Eroare.h"
#include "common/Operatii_String.h"
#include "common/Verifica_Null.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Recordset.h"

void Pozitioneaza_Controale(platform::DataReport &raport, std::uint8_t mod)
{
    platform::Connection conexiune;
    conexiune.open(platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Pozitionare.mdb")),
                   platform::Connection::Mode::ReadOnly);
    platform::Recordset rs = conexiune.query(QStringLiteral("SELECT * FROM [Pozitionare_Controale] WHERE [Mod] = ?"),
                                             {platform::Variant(int(mod))});
    // The loop below reads rows already in memory, so the file need not stay open while the
    // controls are changed.
    conexiune.close();

    platform::ReportSection &detaliu = raport.section(QStringLiteral("Detaliu"));
    while (!rs.eof()) {
        QStringList controale;
        const std::int16_t n = Imparte_Sir(controale, rs.field(QStringLiteral("Controale")).text(), QStringLiteral(";"));
        const QString referinta = rs.field(QStringLiteral("Top_pozitie")).text();
        // Pieces are read from index 1 to n. The offset does not add up along the list: with the
        // reference at 300, each piece goes to 320. If the list begins with the reference itself,
        // that one moves to 320 and the pieces after it to 340.
        for (int i = 1; i <= n; ++i) {
            // The reference is read again for every piece: an earlier row may
            // have moved it.
            const int sus = detaliu.control(referinta).top() + 20;
            detaliu.control(controale.at(i)).setTop(sus);
        }
        const platform::Variant eticheta = rs.field(QStringLiteral("Label"));
        if (!Este_Gol(eticheta, QString(), false)) {
            const platform::Variant valoare = rs.field(QStringLiteral("Valoare_Label"));
            platform::ReportControl &label =
                raport.section(rs.field(QStringLiteral("Sectiunea")).text()).control(eticheta.text());
            // A caption takes a text or a number, never a missing value.
            if (valoare.isNull())
                throw Eroare::lipsaValoare();
            label.setCaption(valoare);
        }
        rs.moveNext();
    }
}
