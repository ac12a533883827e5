// The spin box control library; filled in by its own work item.
namespace NumerelLib { int libraryVersion() { return 1; } }
