#include "common/Globale.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

platform::Connection Conexiune_Principala;
platform::Connection Conexiune_Cautare;

QString Cale_Baza_Date_DVV()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\date.mdb"));
}

QString Mesaj_Baza_DVV_Inutilizabila(const platform::DbError &eroare)
{
    using Cause = platform::DbError::Cause;
    QString motiv;
    switch (eroare.cause()) {
    case Cause::Missing:
        motiv = QStringLiteral("Fisierul lipseste.");
        break;
    case Cause::Locked:
        motiv = QStringLiteral("Fisierul este blocat de alt program. Inchideti programul care il foloseste si "
                               "incercati din nou.");
        break;
    case Cause::Damaged:
        motiv = QStringLiteral("Fisierul este deteriorat.");
        break;
    case Cause::NotADatabase:
        motiv = QStringLiteral("Fisierul nu este o baza de date DVV.");
        break;
    case Cause::NoAccess:
        motiv = QStringLiteral("Nu aveti drept de acces la fisier.");
        break;
    case Cause::Other:
        motiv = eroare.message();
        break;
    }
    return QStringLiteral("Baza de date DVV nu poate fi deschisa:") + QStringLiteral("\r\n")
           + platform::displayPath(Cale_Baza_Date_DVV()) + QStringLiteral("\r\n") + motiv;
}

void Deschide_Baza_DVV(platform::Connection &conexiune, platform::Connection::Mode mod)
{
    try {
        conexiune.open(Cale_Baza_Date_DVV(), mod);
        // Another program's database, or one of ours of another kind, opens
        // as well as date.mdb does: only its tables tell it apart.
        const platform::Variant tabele = conexiune.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table'"
            " AND lower(name) IN ('pag_1', 'articole_3', 'pozitii_text')"));
        if (tabele.number() != 3) {
            conexiune.close();
            throw platform::DbError(QStringLiteral("Fisierul nu are tabelele unui DVV."),
                                    platform::DbError::Cause::NotADatabase);
        }
    } catch (const platform::DbError &e) {
        conexiune.close();
        throw platform::DbError(Mesaj_Baza_DVV_Inutilizabila(e), e.cause());
    }
}

bool Asigura_Conexiune_Principala()
{
    if (Conexiune_Principala.isOpen())
        return true;
    try {
        Deschide_Baza_DVV(Conexiune_Principala);
        return true;
    } catch (const platform::DbError &e) {
        platform::Dialogs::msgBox(e.message(), platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                                  QStringLiteral("EROARE"));
        return false;
    }
}

bool Separator_Zecimal_Diferit = false;
QString Selectie_Tiparire;
bool Mod_Manual = false;
QString Document_Margini;

QString ElementeDeValoare;
QString Fel_Comp;
QString LastPath;
std::uint8_t RotZecStatistic = 0;
QString Semnatura;
std::int16_t Declarant = 0;

std::int32_t PSus = 0, PJos = 0, PStinga = 0, PDreapta = 0;
std::int32_t CSus = 0, CJos = 0, CStinga = 0, CDreapta = 0;

std::int32_t Inaltime_Ecran = 0;
std::int32_t Latime_Ecran = 0;

namespace Date_Furnizor {
QString Nume;
QString NumeFirma;
QString Telefon;
QString Fax;
QString Email;
QString Adresa;
QString Localitate;
QString CodFiscal;
QString RegComert;
QString Banca;
QString ContBanca;
QString www;
} // namespace Date_Furnizor

QString Versiune_Text()
{
    return QString::number(Versiune_Major) + QLatin1Char('.') + QString::number(Versiune_Minor)
        + QString::number(Versiune_Revizie);
}

QString Fisier_Ajutor;
