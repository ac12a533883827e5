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
// A reason, when given, follows the procedure's name after a TAB: the
// registry's steps say so why the store could not be read or written.
void Scrie_Eroare_Pornire(const QString &motiv = QString());
// The line's text for a given moment (without CR LF).
QString Linie_Eroare_Pornire(const QDateTime &moment);


// The files the program replaces whole (date.mdb, pagini.ini, the registry
// store, the favourites list), and the removal of the temporary files that a
// replacement of them cut short left behind; Main runs it once the copy
// knows it is the only one.
QStringList Fisiere_Inlocuite();
void Curata_Inlocuiri_Intrerupte();


// ---- Seams ---------------------------------------------------------------
// The single-instance lock: a file lock held for the life of the process on
// System\DataBase\Corvane.lock in the program folder, so that every copy
// started on the folder meets it, whoever starts it and from whatever
// session. The file is made readable by every user (0644 whatever the umask):
// a copy of another user opens it for reading, which is all a lock needs. The
// kernel drops the lock when the process ends, a crash included.
// The rule: a copy runs while it holds the lock. It also runs where no lock
// file exists and none can be made (the user cannot write that folder, or
// the folder is missing): such a copy cannot change date.mdb, whose journal
// SQLite makes in the same folder, so it cannot spoil another copy's work;
// and on a file system that keeps no locks at all. A lock file that exists
// but cannot be opened, or is no regular file, counts as held.
QString instanceLockPath();
void releaseInstanceLock();
// Takes the lock; false when another process holds it, by the rule above.
bool takeInstanceLock();

// Tests: make the system's version query fail (true) or succeed (false).
void setVersionQueryFailsForTests(bool fails);

} // namespace Pornire
