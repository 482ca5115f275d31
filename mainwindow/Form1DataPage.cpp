// The Data page: copying and deleting user data, the user data archive.
#include "app/Form1.h"

void TForm1::CreateDataPage() {}

void TForm1::LoadDataPageInitials() {}
