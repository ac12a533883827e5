#include "common/Salvare_La_Iesire.h"

#include "platform/Forms.h"

#include <QPointer>

#include <vector>

namespace {

struct Salvare {
    QPointer<platform::Form> fereastra;
    std::function<void()> salveaza;
};

std::vector<Salvare> &salvari()
{
    static std::vector<Salvare> list;
    return list;
}

void curataSalvari()
{
    auto &list = salvari();
    std::erase_if(list, [](const Salvare &s) { return s.fereastra.isNull(); });
}

} // namespace

void Inregistreaza_Salvare_La_Iesire(platform::Form *window, std::function<void()> salveaza)
{
    if (!window || !salveaza)
        return;
    curataSalvari();
    for (Salvare &s : salvari()) {
        if (s.fereastra == window) {
            s.salveaza = std::move(salveaza);
            return;
        }
    }
    salvari().push_back(Salvare{QPointer<platform::Form>(window), std::move(salveaza)});
}

void Retrage_Salvare_La_Iesire(platform::Form *window)
{
    std::erase_if(salvari(), [window](const Salvare &s) { return s.fereastra.isNull() || s.fereastra == window; });
}

void Salveaza_Ferestrele_La_Iesire()
{
    curataSalvari();
    // A copy: a store may unload its window, and with it its registration.
    const std::vector<Salvare> list = salvari();
    for (const Salvare &s : list) {
        // A window that has unloaded stored its record as it went.
        if (!s.fereastra || !platform::Forms::loaded().contains(s.fereastra.data()))
            continue;
        try {
            s.salveaza();
        } catch (...) {
            // One editor that cannot store does not keep the next from storing.
        }
    }
}
