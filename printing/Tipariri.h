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

// The error number and description that a message about this failure shows.
struct Descriere_Eroare {
    long numar = 0;
    QString descriere;
};
Descriere_Eroare Descrie_Eroare(const std::exception &e);
