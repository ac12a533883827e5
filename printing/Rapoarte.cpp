#include "printing/Rapoarte.h"

#include <QDir>
#include <QHash>

#include <memory>

// The layouts live in a static library, whose resource initialiser the linker
// would drop: register them explicitly before the first lookup.
static void Inregistreaza_Resurse()
{
    static const bool gata = [] {
        Q_INIT_RESOURCE(Layouts);
        return true;
    }();
    (void)gata;
}

QString Cale_Raport(const QString &nume)
{
    return QStringLiteral(":/layouts/") + nume + QStringLiteral(".json");
}

QStringList Rapoarte_Disponibile()
{
    Inregistreaza_Resurse();
    QStringList nume;
    const QStringList fisiere = QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &f : fisiere)
        nume << f.chopped(5);
    return nume;
}

platform::DataReport &Raport(const QString &nume)
{
    Inregistreaza_Resurse();
    // Kept for the life of the program, as the layouts always were; keyed by the
    // upper-cased name since the procedures spell names in any case.
    static QHash<QString, std::shared_ptr<platform::DataReport>> incarcate;
    const QString cheie = nume.toUpper();
    auto it = incarcate.find(cheie);
    if (it == incarcate.end())
        it = incarcate.insert(cheie, std::make_shared<platform::DataReport>(Cale_Raport(nume)));
    return **it;
}

platform::DataReport &Rep_DVV_pag_1() { return Raport(QStringLiteral("Rep_DVV_pag_1")); }
platform::DataReport &Rep_DVV_pag_restul_Mod_0() { return Raport(QStringLiteral("Rep_DVV_pag_restul_Mod_0")); }
