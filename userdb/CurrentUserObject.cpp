// The current user-object record.
#include "userdb/CurrentUserObject.h"

TUserObjectRecord CurrentUserObject;
