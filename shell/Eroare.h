#pragma once
// A run-time error of the program's own routines, with its number and a
// description that the declarant reads in the message ("13" stays 13, its
// words say what went wrong). Routines that trap nothing throw it; the start-up
// and the windows that trap errors catch it (or any std::exception) at their
// own level.
#include <QString>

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
