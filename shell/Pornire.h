#pragma once
// The start-up of the program.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace platform { class Form; }

// Runs the fourteen start-up steps. Returns false when one of the three
// checks (a copy already running, an unsupported platform, date.mdb missing)
// ended the program: the caller then ends the process at once, writing
// nothing. Returns true otherwise; the program then lives in the window loop
// for as long as a window is open. Every other failing step appends one line
// to System\erori.txt and the start-up goes on.
bool Main();

// 2 (the NT family: every system this program runs on), or 0 after showing
// "Error Getting Version Information" when the system cannot be asked.
std::int32_t Platforma_Windows();

namespace Pornire {

// Loads the splash window Frm_Pornire and returns it. Set by the program
// before Main; without it step 13 does nothing and no window opens.
using Incarca_Fereastra = std::function<platform::Form *()>;
void Seteaza_Fereastra_Pornire(Incarca_Fereastra load);

// Appends one line to the start-up log: the general date form, TAB, "SUB",
// TAB, "Main - PORNIRE", CR LF. A log that cannot be written loses the line.
void Scrie_Eroare_Pornire();
// The line's text for a given moment (without CR LF).
QString Linie_Eroare_Pornire(const QDateTime &moment);


// The files the program replaces whole (date.mdb, pagini.ini, the registry
// store, the favourites list), and the removal of the temporary files that a
// replacement of them cut short left behind; Main runs it once the copy
// knows it is the only one.
QStringList Fisiere_Inlocuite();
void Curata_Inlocuiri_Intrerupte();


// ---- Seams ---------------------------------------------------------------
// The single-instance lock: a file lock held for the life of the process, on
// a file of the user's in XDG_RUNTIME_DIR or else the temporary folder. The kernel drops it when the process ends,
// a crash included. Tests point it elsewhere and release it between runs.
QString instanceLockPath();
void setInstanceLockPathForTests(const QString &path);
void releaseInstanceLock();
// Takes the lock; false when another process holds it. A lock file that
// cannot be created at all lets the program start.
bool takeInstanceLock();

// Tests: make the system's version query fail (true) or succeed (false).
void setVersionQueryFailsForTests(bool fails);

} // namespace Pornire
