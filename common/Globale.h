#pragma once
// The program's global values: what the subsystems share by design. Each one
// lives from start-up to the end of the process; Main (Pornire) fills most of
// them, the windows named beside each one change them.
#include "platform/Database.h"

#include <QString>

#include <cstdint>

// ---- Connections ---------------------------------------------------------
// The one shared connection to System\DataBase\date.mdb. Main opens it (read
// and write); only the compaction on exit closes it. When the open failed at
// start-up it stays closed until the first operation that needs the DVV opens
// it through Asigura_Conexiune_Principala.
extern platform::Connection Conexiune_Principala;
// The lookup window's connection; closed by the compaction as well.
extern platform::Connection Conexiune_Cautare;

// Full path of System\DataBase\date.mdb under the program folder.
QString Cale_Baza_Date_DVV();
// Opens `conexiune` on date.mdb and checks that the file holds the DVV's three
// tables; nothing is ever created. Throws platform::DbError whose message() is
// Mesaj_Baza_DVV_Inutilizabila: which file cannot be opened and why.
void Deschide_Baza_DVV(platform::Connection &conexiune,
                       platform::Connection::Mode mod = platform::Connection::Mode::ReadWrite);
// "Baza de date DVV nu poate fi deschisa:", CR LF, the file, CR LF, and the
// reason in a declarant's words (missing, locked by another program, damaged,
// not a DVV database).
QString Mesaj_Baza_DVV_Inutilizabila(const platform::DbError &eroare);
// What every operation that needs the DVV calls first: true when
// Conexiune_Principala is open or opens now; otherwise the user has been told
// why (critical, title "EROARE") and the operation does nothing else. A lock
// released meanwhile needs no restart: the next call opens the file.
bool Asigura_Conexiune_Principala();

// ---- Flags and scopes ----------------------------------------------------
// True when the user's decimal separator is not "." (or could not be read).
// Set once by Main; read by the SAD import and Valoare_Nr_EN.
extern bool Separator_Zecimal_Diferit;
// Print scope: "TOT", "PAG_1" or "PAG_RESTUL"; every print command sets it
// just before it opens Frm_selectie_tiparire.
extern QString Selectie_Tiparire;
// The DVV is being typed by hand (set by the main window).
extern bool Mod_Manual;
// Which margins file Frm_Setare_Margini edits; "DVV" for System\pagini.ini.
extern QString Document_Margini;

// ---- The six settings (Tbl_Setari of settings.mdb) -----------------------
// Start values: empty texts and 0, until Incarca_Setari runs at start-up.
extern QString ElementeDeValoare;   // "DA" or "NU"
extern QString Fel_Comp;            // "0" to "7"
extern QString LastPath;            // folder of the last import, ends in a separator
extern std::uint8_t RotZecStatistic; // decimals of the sheets editor's lei amounts
extern QString Semnatura;           // signature text of an imported DVV
extern std::int16_t Declarant;      // 14 or 8

// ---- The margin set, in twips (System\pagini.ini) --------------------------
extern std::int32_t PSus, PJos, PStinga, PDreapta;   // first page
extern std::int32_t CSus, CJos, CStinga, CDreapta;   // complementary pages

// ---- The work area, measured by the splash (twips). 32-bit: a screen wider
// than 2184 pixels is more than 32767 twips.
extern std::int32_t Inaltime_Ecran;
extern std::int32_t Latime_Ecran;

// ---- The vendor contact record, read from the registry store at start-up --
// Twelve texts named after their values under Software\Talvorin\EU.
namespace Date_Furnizor {
extern QString Nume;
extern QString NumeFirma;
extern QString Telefon;
extern QString Fax;
extern QString Email;
extern QString Adresa;
extern QString Localitate;
extern QString CodFiscal;
extern QString RegComert;
extern QString Banca;
extern QString ContBanca;
extern QString www;
} // namespace Date_Furnizor

// ---- Fixed values of the program ------------------------------------------
// The program's name as its title lines show it (main window, About box).
inline const QString Titlu_Produs = QStringLiteral("Corvane\r\nDVV pentru TOMIR");
// The vendor's web page and mail: shown by the splash, the main window and the
// About box, opened through the shell, and written to the registry store.
inline const QString Pagina_Web_Furnizor = QStringLiteral("https://www.talvorin.ro");
inline const QString Email_Furnizor = QStringLiteral("office@talvorin.ro");

// Version 10.201.0; shown as major "." minor revision, i.e. "10.2010".
inline constexpr int Versiune_Major = 10;
inline constexpr int Versiune_Minor = 201;
inline constexpr int Versiune_Revizie = 0;
QString Versiune_Text();   // "10.2010"

// The application's help file (program folder + "\DVVHelp.hlp"), named by
// Main and opened by nobody.
extern QString Fisier_Ajutor;
