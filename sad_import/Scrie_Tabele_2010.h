#pragma once
// Scrie_Tabele_2010: reading a SAD saved as text into the DVV tables.
//
// Importa_SAD_Text is the procedure the import window calls. Underneath it,
// Importa_SAD is the import proper, a function of its input: the file's bytes,
// its name and the settings go in, the rows come out through the connection,
// and the steps go to a Progres. The window, the benchmark and the fuzz target
// all run that one function.
//
// The whole file is read and checked before the DVV is touched; the tables are
// then emptied and filled in one transaction, so a SAD that cannot be imported
// leaves the DVV that was there before exactly as it was.
#include "common/Progres.h"
#include "platform/Database.h"
#include "platform/Variant.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace sad_import {

// The settings that decide what an import writes (the globals of the same
// names, for the procedure; tests and the benchmark give their own).
struct Setari_Import {
    bool Separator_Zecimal_Diferit = false;   // the user's decimal separator is not "."
    QString Semnatura;                        // written into the first page when not blank
    int Declarant = 14;                       // 8: box 2.(b) repeats the buyer's box 2.(a)
};

// Why an import failed, as its message shows it: "Am intilnit o eroare: ",
// the number, CR LF, the description.
struct Eroare_Import {
    long long numar = 0;
    QString descriere;
};

// The numbers the import's failures carry, the ones the program has always
// shown for these causes.
namespace Cod_Eroare {
inline constexpr long long Memorie = 7;              // file too large to be a SAD text
// A first-page box would hold more than a box can: the number of a file too
// large, as the declarant has seen it for a text larger than a SAD can be.
inline constexpr long long Caseta_Prea_Mare = 7;
inline constexpr long long Indice = 9;               // more than 11 words in box 22
inline constexpr long long Tip_Nepotrivit = 13;      // a value that is no number
inline constexpr long long Fisier_Negasit = 53;      // the file vanished after the check
inline constexpr long long Acces_Fisier = 75;        // the file cannot be read, or is no text
inline constexpr long long Nu_Este_SAD = 75;         // a text, but no SAD: no first-page box, no article
inline constexpr long long Sfarsit_Date = 3021;      // the text ends inside box 22
inline constexpr long long Baza_De_Date = -2147467259; // the database refused a step
} // namespace Cod_Eroare

struct Rezultat_Import {
    enum class Stare {
        Scris,               // the DVV was written
        Prea_Putine_Linii,   // fewer than two data lines: nothing written
        Esuat,               // see eroare; nothing written
    };
    Stare stare = Stare::Esuat;
    Eroare_Import eroare;
    int articole = 0;   // when written: Nr_Articole
    int file = 0;       // when written: Numar_File (sheets of three articles)
};

// A SAD text larger than this is refused before it is decoded: a SAD of a
// thousand articles saved as text stays well under 4 MB.
inline constexpr qint64 Marime_Maxima_SAD = 16 * 1024 * 1024;

// The most characters a box of the first page holds, as the program's text
// boxes have always taken them. The box of a real SAD holds a few lines; a
// longer one comes from markers found far apart in a text that is no SAD, and
// is refused (Caseta_Prea_Mare) before anything is written.
inline constexpr qsizetype Lungime_Maxima_Caseta = 65535;

// The description of the text file that the fixed-width reader is given (in
// memory; nothing is written beside the user's file): four lines, each ended
// by CR LF.
QString Text_Schema(const QString &numeFisier);

// Reads the file whole. Fails (Fisier_Negasit, Acces_Fisier, Memorie) when it
// is gone, cannot be read, is a folder or is larger than Marime_Maxima_SAD.
std::variant<QByteArray, Eroare_Import> Citeste_Fisier_SAD(const QString &cale);

// The import proper, on an open connection to a DVV database. `continut` is
// the file's bytes (UTF-8 or Windows-1250, any line ends), `numeFisier` its
// name without folder (stored in Fisier_SAD). Steps go to `progres` when it is
// given, as counted steps (Progres::Pas_Numarat): one per data line read ("Se
// citesc datele .......... k", up to 50 %) and one per article written
// ("Retin valorile pt articolul.......... i", up to 100 %). A text in which none of the first-page boxes that pozitii_text
// marks is found, or no article, is no SAD and fails (Nu_Este_SAD) once it has
// been read; so does one that would give a first-page box more than
// Lungime_Maxima_Caseta characters (Caseta_Prea_Mare, naming the box). Never
// throws; on anything but Scris the database is as it was.
Rezultat_Import Importa_SAD(platform::Connection &db, const QByteArray &continut,
                            const QString &numeFisier, const Setari_Import &setari,
                            Progres *progres = nullptr);

// What the procedure of the import window did, as that window needs to know it.
enum class Rezultat_Procedura {
    Citit,     // the DVV was written
    Neinceput, // nothing was read: no usable date.mdb, no file, or a text of
               // under two data lines; the window stays as it was
    Esuat,     // the import failed on the way: the DVV that was there stays,
               // and the window offers nothing to do with a DVV it did not read
};

// The procedure of the import window: the full path of the SAD text in.
// Works on Conexiune_Principala with the settings globals, shows
// Frm_bara_progres while it runs and closes it before it returns, saves the
// file's folder as the setting LastPath, and reports every failure in a message
// of its own.
Rezultat_Procedura Importa_SAD_Text(const QString &caleFisier);

// The messages, as the user reads them.
inline const QString Mesaj_Selectati_Fisier = QStringLiteral("Selectati un fisier");
inline const QString Mesaj_Doar_O_Linie = QStringLiteral("Doar o linie, salvare incorecta a fisierului PDF");
inline const QString Mesaj_Eroare = QStringLiteral("Am intilnit o eroare: ");
// "Am intilnit o eroare: " + number + CR LF + description
QString Text_Mesaj_Eroare(const Eroare_Import &eroare);

} // namespace sad_import
