#include "results/readersettings_u.h"

TReaderSettings ReaderSettings;
