#pragma once
// The print procedures of the DVV and the steps they share.
//
// Each procedure reads the DVV database through a connection of its own, opened
// read-only and closed as soon as its rows are in memory, so no handle of the
// printing blocks the editors or the compaction while the print dialog is up.
// It then takes its layout, starts it from its design state, binds the rows,
// adjusts the layout and prints through the print dialog.
//
// The first page reports each failing step (the error number, CR LF and the
// description) and goes on with the next one. A complementary procedure stops
// at its first failing step and says why in one message; nothing is printed
// then unless the print call had already been made.
//
// A complementary layout is a JSON file in printing/layouts/ plus one
// Definitie_Pagini_Restul: its query, bindings, visibility prefixes and the
// steps of its own, which Ruleaza_Pagini_Restul runs in the frame's order.
// Adding layout N: the file layouts/Rep_DVV_pag_restul_Mod_N.json and its line
// in Layouts.qrc; Pagini_Restul_Mod_N.cpp with Tipareste_Pagini_Restul_Mod_N
// (declared below), which fills a definition and hands it to the frame; and
// its line in the table of Procedura_Pagini_Restul.
#include "platform/DataReport.h"
#include "platform/Recordset.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

// ---- The print procedures --------------------------------------------------
void Tipareste_Pagina_1();
void Tipareste_Pagini_Restul_Mod_0();
void Tipareste_Pagini_Restul_Mod_1();
void Tipareste_Pagini_Restul_Mod_2();
void Tipareste_Pagini_Restul_Mod_3();
void Tipareste_Pagini_Restul_Mod_4();
void Tipareste_Pagini_Restul_Mod_5();
void Tipareste_Pagini_Restul_Mod_6();
void Tipareste_Pagini_Restul_Mod_7();

// The complementary procedure that the setting Fel_Comp names ("0" to "7",
// compared exactly as stored); nullptr for any other value, and for a layout
// that this build does not hold yet.
using Procedura_Tiparire = void (*)();
Procedura_Tiparire Procedura_Pagini_Restul(const QString &felComp);

// ---- The frame ---------------------------------------------------------------
// One pair of the bindings: the text box of "Detaliu" and the column it shows.
using Legatura = std::pair<QString, QString>;

struct Definitie_Pagini_Restul {
    QString raport;                // the layout, e.g. "Rep_DVV_pag_restul_Mod_0"
    std::uint8_t mod = 0;          // the layout number for the positioning
    QString sql;                   // the record set's query over date.mdb
    bool verificaGol = true;       // "Nimic de tiparit" when the query gives no row
    std::vector<Legatura> legaturi;
    QStringList prefixe;           // the value-element visibility prefixes (upper case)

    // Own steps, each optional, at their places among the shared ones:
    // before the layout is taken (e.g. a totals pass over the rows),
    std::function<void(platform::Recordset &)> inainteDeRaport;
    // after the data source is set, before the positioning (captions, switches),
    std::function<void(platform::DataReport &)> dupaSursa;
    // after the positioning, before the bindings: captions that must replace
    // whatever a positioning row set; the rows are at hand again here.
    std::function<void(platform::DataReport &, platform::Recordset &)> dupaPozitionare;
    // after the prefixed controls were switched: the further controls and
    // sections that follow the same setting.
    std::function<void(platform::DataReport &, bool elementeVizibile)> dupaVizibilitate;
};

// Runs a complementary layout through the frame. A failing step ends the run
// with one message naming the reason.
void Ruleaza_Pagini_Restul(const Definitie_Pagini_Restul &definitie);

// The shared steps, for the procedures and their tests.
// The DVV database's path under the program folder.
QString Cale_Baza_DVV();
// The section "Detaliu" of a layout.
platform::ReportSection &Detaliu(platform::DataReport &raport);
// Every pair: the control of "Detaliu" gets DataField := column.
void Leaga_Campuri(platform::DataReport &raport, const std::vector<Legatura> &legaturi);
// True when the upper-cased ElementeDeValoare is "DA".
bool Elemente_De_Valoare_Vizibile();
// Visits the controls of "Detaliu" by position and sets Visible := vizibil on
// every one whose upper-cased name begins with one of the prefixes.
void Comuta_Prefixe(platform::DataReport &raport, const QStringList &prefixe, bool vizibil);
// A4 portrait and the margins given (twips: top, bottom, left, right).
void Pagina_A4(platform::DataReport &raport, int sus, int jos, int stinga, int dreapta);

// ---- What the sheet layouts share --------------------------------------------
// The sheet query reads the article numbers out of `articol` ("1;2;3;"), each
// closed by its ";".
// The list after its first `sarite` numbers; Null when it has fewer. Layout 1
// cuts its third number from this rest in its own way.
QString Sql_Rest_Articol(int sarite);
// What a blank piece of the list ("1;;3;") gives. Most layouts keep it as an
// empty text; layouts 1 and 2 have always turned it into Null.
enum class Articol_Gol { Text_Gol, Null };
// The n-th number of the list: the piece before the next ";", a last piece
// without ";" counting too, an absent one Null.
QString Sql_Articol_N(int n, Articol_Gol gol = Articol_Gol::Text_Gol);
// ", ... AS Articol_1, ... AS Articol_2, ... AS articol_3": the sheet's three
// article numbers under the names the layouts bind.
QString Sql_Articole(Articol_Gol gol = Articol_Gol::Text_Gol);
// ", ... AS Aduna_1" to 3: Total B of each slot in lei, with "+" so that a
// blank part leaves the total blank rather than printing a partial sum, in
// bani (ROUND, half to even): the general format would print the binary noise
// of the sum (-0.57 + 0.28 + 0.38 is 0.0900000000000001).
QString Sql_Aduna();
// ", ... AS Valuta_T_1" to 3: the declared value back in the article's invoice
// currency, in floating point; a rate of 0 gives Null (SQLite's division by
// zero), which prints empty and adds nothing to a total.
QString Sql_Valuta_T();

// The box 11 b line (the first article's rate unit, currency and rate) and
// the three article numbers: every sheet layout but 6 binds them alike.
std::vector<Legatura> Legaturi_Antet();
// The boxes of article column n (1..3) that the sheet layouts share: the
// invoice amounts, the value elements, Total B, the deductions, Total C and
// the declared value. With `elementeInValuta` the element boxes keep their
// "_Suma_Lei_" names but show the amounts in their currency (insurance alone
// names its currency amount "Asig_"); the totals and box 24 stay in lei.
void Leaga_Coloana_Articol(std::vector<Legatura> &legaturi, int n, bool elementeInValuta);
// The table under the form of layouts 4 and 5, for article n: the invoice and
// declared values in the invoice currency and in lei beside the article's own
// rate unit, currency and rate.
void Leaga_Tabel_Articol(std::vector<Legatura> &legaturi, int n);
// The foot box of layouts 1 and 2: each article's amounts in currency beside
// one rate unit, currency and rate per row, always the first article's.
void Leaga_Caseta_Valuta(std::vector<Legatura> &legaturi);

// Adds slots 1..3 of a column of the current row to `total`, one at a time
// and in that order, so every layout rounds its sums the same way; a blank
// counts as 0 and anything else that is no number fails with error 13.
void Aduna_Sloturi(double &total, const platform::Recordset &rs, const QString &stem);
// The statistical total of the DVV: Valoare_Statistica_1..3 of every row from
// the current one on. Leaves the set at its end.
double Total_Statistic(platform::Recordset &rs);
// The closing line "TOTAL DVV IN LEI : 1,150.25" of Section5, grouped with
// two decimals in the user's separators.
void Seteaza_Total_DVV(platform::DataReport &raport, double total);

// The four totals of the table under the form (layouts 4 and 5), over every
// sheet, every slot.
struct Totaluri_Tabel {
    double statistic = 0.0;         // Valoare_Statistica_
    double facturaLei = 0.0;        // Val_Fact_Suma_Lei_
    double facturaValuta = 0.0;     // Val_Fact_Suma_Valuta_
    double statisticValuta = 0.0;   // Valuta_T_
};
// Adds every row from the current one on; leaves the set at its end.
void Aduna_Totaluri_Tabel(platform::Recordset &rs, Totaluri_Tabel &totaluri);
// The totals line (section "Total_Report") and its layout mark `fel`: the lei
// totals as plain numbers in bani, the currency ones grouped with two decimals.
void Seteaza_Totaluri_Tabel(platform::DataReport &raport, const Totaluri_Tabel &totaluri, const QString &fel);

// The error number and description that a message about this failure shows.
struct Descriere_Eroare {
    long numar = 0;
    QString descriere;
};
Descriere_Eroare Descrie_Eroare(const std::exception &e);
