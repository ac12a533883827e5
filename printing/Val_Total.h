#pragma once
// The totals file System\ValTotal.txt, which the totals layouts print from.
//
// Another program writes it; ours only reads it. Six blocks of five lines hold
// the DVV's totals per value element: the amount in its currency, the currency
// code, the exchange rate, the rate unit and the amount in lei. Numbers are
// written with "." as the decimal point, whatever the machine's settings.
//
//   block 1  lines  1- 5  invoice value
//   block 2  lines  6-10  external freight
//   block 3  lines 11-15  insurance
//   block 4  lines 16-20  other costs
//   block 5  lines 21-25  internal freight
//   block 6  lines 26-30  deductions
//
// The file holds at most 60 lines (31 to 60 are read and not used); lines it
// does not have count as empty.
#include <QString>
#include <QStringList>

#include <optional>

class Val_Total {
public:
    static constexpr int Linii_Maxim = 60;

    // Reads the program folder's System\ValTotal.txt. Throws Eroare: 53 when
    // the file is missing, 75 when it cannot be read (or is above a megabyte,
    // refused unread), 9 when it holds more than 60 lines.
    static Val_Total Citeste();
    // The same from a text already read (the tests, and Citeste itself).
    static Val_Total Din_Text(const QString &text, const QString &fisier);

    QString fisier() const { return fisier_; }
    // Line 1..60 as written; "" for a line the file does not have.
    QString linie(int numar) const;

    // The texts a block prints (bloc 1..6):
    // the amount as written, or " " when its line is empty;
    QString Suma(int bloc) const;
    // the currency code, or "" when its line is empty or one blank;
    QString Moneda(int bloc) const;
    // the exchange rate as written, or " " when empty;
    QString Curs(int bloc) const;
    // the rate unit as a number text of the user's locale; 1 when its line is
    // empty, 0 when it is one blank. Throws Eroare 13 for a unit that is no number.
    QString Unitate(int bloc) const;
    // the amount in lei as written, or " " when empty;
    QString Lei(int bloc) const;

    // "<amount> <currency>", e.g. "1200.50 EUR".
    QString Text_Suma(int bloc) const;
    // "<unit> <currency> = <rate> LEI", e.g. "1 EUR = 4.8765 LEI".
    QString Text_Curs(int bloc) const;

    // The number written on a line, for the sums: 0 for an empty line.
    // Throws Eroare 13, naming the file and the line, when the line is no number.
    double Numar(int linie) const;

private:
    QString fisier_;
    QStringList linii_;
};

// A number written with "." as the decimal point: blanks anywhere are skipped,
// "," may group the thousands ("1,234.50"), an exponent may follow. nullopt
// for anything else, a decimal comma ("5851,84") included.
std::optional<double> Numar_Cu_Punct(const QString &text);
