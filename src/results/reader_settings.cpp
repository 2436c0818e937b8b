#include "results/reader_settings.h"

TReaderSettings ReaderSettings;
