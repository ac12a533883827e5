#pragma once
// Redistribuire_Sume: spreads the totals of the four value elements typed in
// Frm_Recalculare_Sume over every article of the DVV, each article taking a
// share in proportion to its invoice value in currency, then corrects each
// article's remainder so that its invoice value and value elements in lei add
// up to its statistical value, which is never changed.
//
// The run is a function of its input: the numbers of the window's boxes go in,
// the sheets of Articole_3 are written through the connection, the steps go to
// a Progres. The window, the tests and the benchmark run this one function.
//
// The whole run is one transaction: when any part of it fails nothing of the
// DVV is changed, and the reason comes back instead of a success.
#include "common/Progres.h"
#include "platform/Database.h"

#include <QString>

#include <array>
#include <optional>

namespace Redistribuire_Sume {

// The four value elements, in the order in which they are always handled.
enum class Element { Incarc_Ext = 0, Asig = 1, Alte_Cost = 2, Deduceri = 3 };
inline constexpr int Numar_Elemente = 4;

// The column stems of an element in Articole_3 (followed by the slot 1, 2, 3)
// and the names of its boxes in the window. Insurance names its currency
// amount Asig_Suma_Valuta_ and its other parts Asig_Ext_.
struct Nume_Element {
    QString suma_valuta, suma_lei, curs, rata, moneda;   // column stems
    QString caseta_valuta, caseta_lei, caseta_curs, caseta_moneda;   // window boxes
};
const Nume_Element &Nume(Element element);

// The statement that spreads one element over every sheet at once, with the
// parameters ?1 T, ?2 A, ?3 L, ?4 C (the numbers of Date_Redistribuire) and
// ?5 the currency code in upper case.
QString Instructiune_Distribuire(Element element);

// What the window's boxes hold for one element, each number read in the
// user's number format; nullopt when the box is empty or holds no number,
// except the rate, which the window gives as 1 when its box is empty.
struct Sume_Element {
    std::optional<double> Suma_Valuta;   // the total in currency (A)
    std::optional<double> Suma_Lei;      // the total in lei, as the window computed it (L)
    std::optional<double> Curs;          // the exchange rate (C)
    QString Moneda;                      // the currency code as typed
};

struct Date_Redistribuire {
    std::optional<double> Total_Valuta;   // the invoice total in currency over all articles (T)
    std::array<Sume_Element, Numar_Elemente> Elemente;
    Sume_Element &operator[](Element e) { return Elemente[std::size_t(e)]; }
    const Sume_Element &operator[](Element e) const { return Elemente[std::size_t(e)]; }
};

struct Rezultat {
    bool Reusit = false;
    QString Motiv;            // why it failed, as the user reads it; empty on success
    int Foi = 0;              // sheets seen by the rounding pass
    int Elemente_Distribuite = 0;
    int Resturi_Preluate = 0; // article slots whose remainder went into an element
};

// True when this element is spread: its amount in currency, rounded to two
// decimals, is above 0, and T (not 0), L and C are numbers.
bool Se_Distribuie(const Date_Redistribuire &date, Element element);

// The whole run on an open connection to a DVV database. Steps go to `progres`
// when it is given: "Se initializeaza ..." at 0, "Se rotunjesc valorile ..." at
// 20, then "Se citesc datele .......... k" at k x 100 / N for each sheet k of N.
// Never throws; on failure the DVV is exactly as it was.
Rezultat Redistribuie(platform::Connection &db, const Date_Redistribuire &date,
                      sad_import::Progres *progres = nullptr);

// The message of a failed run: what did not happen, CR LF, the reason.
QString Mesaj_Esec(const QString &motiv);
inline const QString Mesaj_Terminat = QStringLiteral("Redistribuire Terminata");

} // namespace Redistribuire_Sume
