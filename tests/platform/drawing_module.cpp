// A module that holds the drawing fixtures (tests/data/platform/drawing.rc).
extern "C" int XjTestDrawingModule() { return 1; }
