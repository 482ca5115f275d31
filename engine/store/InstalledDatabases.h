// The installed-database administration object over the registry entries of the chart databases: the
// list, editions, folders and the default database, and databases installed, updated and removed from a
// medium of this system (DatabaseMedium.h) with progress events.
#pragma once

// Registers the class of CLSID_CDAdmin with the class registry.
void RegisterInstalledDatabasesClass();
