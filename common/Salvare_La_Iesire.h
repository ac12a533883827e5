#pragma once
// Before the program ends: an open window that holds unstored work (an
// editor's record) registers how to store it. When the program ends, by
// "Iesire" (before the compaction) or by the main window's close box, the main
// window runs the stores of the windows that are still loaded, once each, in
// the order they registered. A window's registration is dropped when it
// unloads (Retrage) or is destroyed; registering the same window again
// replaces its store.
#include <functional>

namespace platform { class Form; }

void Inregistreaza_Salvare_La_Iesire(platform::Form *window, std::function<void()> salveaza);
void Retrage_Salvare_La_Iesire(platform::Form *window);
// Runs them now; a store that throws does not keep the others from running.
void Salveaza_Ferestrele_La_Iesire();
