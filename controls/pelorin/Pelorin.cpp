// The progress bar control library; filled in by its own work item.
namespace PelorinLib { int libraryVersion() { return 1; } }
