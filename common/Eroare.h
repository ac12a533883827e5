#pragma once
// A run-time error of the program's own routines, with its number and a
// description that the declarant reads in the message ("13" stays 13, its
// words say what went wrong). Routines that trap nothing throw it; the start-up
// and the windows that trap errors catch it (or any std::exception) at their
// own level.
#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

class Eroare : public std::runtime_error {
public:
    Eroare(int numar, const QString &descriere);
    int numar() const { return numar_; }
    const QString &descriere() const { return descriere_; }

    // The words shown for an error number; a routine that knows more adds its
    // details after them.
    static QString descriereNumar(int numar);

    // The errors the shared routines raise.
    static Eroare apelNevalid();                  // 5
    static Eroare depasire();                     // 6
    static Eroare memorieInsuficienta();          // 7
    static Eroare indiceInafara();                // 9
    static Eroare nepotrivireTip();               // 13
    static Eroare fisierNegasit(const QString &cale);   // 53
    static Eroare accesFisier(const QString &cale);     // 75
    static Eroare lipsaValoare();                 // 94

private:
    int numar_;
    QString descriere_;
};

// The reason a caught error gives the user: the description of one of ours or
// of a database refusal, and Romanian words for what the run-time library
// reports in English (memory, anything else).
QString Motiv_Eroare(const std::exception &e);

// The platform's conversion of a number to a whole number type: a half goes to
// the even neighbour, then a result outside [minimum, maximum] (or no finite
// number at all) raises Overflow (6).
long long Intreg_In_Domeniu(double number, long long minimum, long long maximum);

// One statement of a procedure that goes on after an error, as the start-up,
// the main window's handlers and the first-page printing do: an error raised
// anywhere inside `instructiune` ends that statement only, and the caller goes
// on with its next one. `laEroare`, when given, hears of the error first (null
// for one that is no std::exception): the start-up logs it, the first-page
// printing shows it.
template <class Instructiune>
void Continua_Dupa_Eroare(Instructiune &&instructiune,
                          const std::function<void(const std::exception *)> &laEroare = {})
{
    try {
        instructiune();
    } catch (const std::exception &e) {
        if (laEroare)
            laEroare(&e);
    } catch (...) {
        if (laEroare)
            laEroare(nullptr);
    }
}

// ---- The program's log, System\erori.txt -----------------------------------
// Written only by procedures that have no message of their own for a failure.
// One line a failure: the general date form, TAB, "SUB", TAB, the procedure
// ("Main - PORNIRE", "Compacteaza_Pe_Loc - COMPACT_DATABASE"), where it says
// why a TAB and the reason, CR LF. A log that cannot be written, or is no
// regular file, loses the line.
QString Cale_Jurnal();
QString Linie_Jurnal(const QDateTime &moment, const QString &procedura);
void Scrie_Eroare(const QString &procedura);
