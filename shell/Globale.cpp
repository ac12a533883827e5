/*
 * Defines the variables that the program's windows share, and puts the version text together. The
 * settings start empty or zero and hold nothing useful until other code fills them; the screen
 * size, for one, is measured when the splash loads.
 */
#include "shell/Globale.h"

platform::Connection Conexiune_Principala;
platform::Connection Conexiune_Cautare;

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

// Only the major number is followed by a dot: 1, 2 and 3 give "1.23".
QString Versiune_Text()
{
    return QString::number(Versiune_Major) + QLatin1Char('.') + QString::number(Versiune_Minor)
        + QString::number(Versiune_Revizie);
}

QString Fisier_Ajutor;
