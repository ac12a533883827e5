#pragma once
// A run-time error of the program's own routines, with the number and the
// description the user has always been shown for it ("Type mismatch" is 13).
// Routines that trap nothing throw it; the start-up and the windows that trap
// errors catch it (or any std::exception) at their own level.
#include <QString>

#include <stdexcept>

class Eroare : public std::runtime_error {
public:
    Eroare(int numar, const QString &descriere);
    int numar() const { return numar_; }
    const QString &descriere() const { return descriere_; }

    // The errors the shared routines raise.
    static Eroare nepotrivireTip();               // 13 Type mismatch
    static Eroare depasire();                     // 6 Overflow
    static Eroare indiceInafara();                // 9 Subscript out of range
    static Eroare fisierNegasit(const QString &cale);   // 53 File not found
    static Eroare accesFisier(const QString &cale);     // 75 Path/File access error

private:
    int numar_;
    QString descriere_;
};

// The platform's conversion of a number to a whole number type: a half goes to
// the even neighbour, then a result outside [minimum, maximum] (or no finite
// number at all) raises Overflow.
long long Intreg_In_Domeniu(double number, long long minimum, long long maximum);
