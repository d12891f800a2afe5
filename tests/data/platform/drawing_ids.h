// Resource ids of the drawing tests' module.
#pragma once

#define IDB_FIVE_COLORS 300
#define IDD_CANVAS 301
