// The installed-database administration object over the registry entries of the chart databases: the
// list, editions, folders and the default database. Installing from a medium is not offered.
#pragma once

// Registers the class of CLSID_CDAdmin with the class registry.
void RegisterInstalledDatabasesClass();
