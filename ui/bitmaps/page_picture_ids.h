// Ids of the explanation pictures of the layout, material and print-settings pages (bitmaps of the
// plug-in, drawn by scripts/make_page_pictures.py) and of the print-quality preview's samples,
// shared by ui/bitmaps/pictures.rc and the pages' code. "Labels" are die-cut labels with gaps;
// "continuous" is material without gaps.
#ifndef XJ_PAGE_PICTURE_IDS_H
#define XJ_PAGE_PICTURE_IDS_H

// Alignment of the label across the print head: left, centre, right (the next two ids follow).
#define IDB_ALIGN_LABELS_LEFT 2100
#define IDB_ALIGN_LABELS_CENTER 2101
#define IDB_ALIGN_LABELS_RIGHT 2102
#define IDB_ALIGN_CONTINUOUS_LEFT 2103
#define IDB_ALIGN_CONTINUOUS_CENTER 2104
#define IDB_ALIGN_CONTINUOUS_RIGHT 2105

// Orientation, rotation by 180 degrees and mirroring of the label.
#define IDB_LABELS_PORTRAIT 2106
#define IDB_LABELS_LANDSCAPE 2107
#define IDB_LABELS_ROTATED 2109
#define IDB_LABELS_MIRRORED 2110
#define IDB_LABELS_ROTATED_MIRRORED 2111
#define IDB_CONTINUOUS_ROTATED 2127
#define IDB_CONTINUOUS_MIRRORED 2128
#define IDB_CONTINUOUS_ROTATED_MIRRORED 2129
#define IDB_LANDSCAPE_ROTATED 2130
#define IDB_LANDSCAPE_ROTATED_MIRRORED 2131
#define IDB_LANDSCAPE_MIRRORED 2132

// The material, the paper form's size and the gap between labels.
#define IDB_CONTINUOUS 2108
#define IDB_FORM_SIZE 2112
#define IDB_LABELS_WITH_GAPS 2113
#define IDB_LABEL_GAP 2118

// Multi-track printing: the columns, then one measure marked.
#define IDB_MULTI_LABELS 2114
#define IDB_MULTI_LABELS_WIDTH 2115
#define IDB_MULTI_LABELS_GAP 2116
#define IDB_MULTI_LABELS_COLUMNS 2117
#define IDB_MULTI_CONTINUOUS 2123
#define IDB_MULTI_CONTINUOUS_GAP 2124
#define IDB_MULTI_CONTINUOUS_COLUMNS 2125
#define IDB_MULTI_CONTINUOUS_WIDTH 2126

// The print parameters: the X offset on labels and on continuous material, the Y offset.
#define IDB_X_OFFSET_LABELS 2119
#define IDB_Y_OFFSET 2120
#define IDB_X_OFFSET_CONTINUOUS 2133

// The print job's pages collated (1 2 3, 1 2 3) or not (1 1, 2 2, 3 3).
#define IDB_COLLATED 2121
#define IDB_NOT_COLLATED 2122

// The sample pictures of the print-quality preview (drawn by scripts/make_preview_samples.py): one
// label at the scale of a 300, 200 and 600 dpi printer for the quality view, and one label in the
// ribbon colours for the colour-print view (red and orange, yellow, green and blue).
#define IDB_PREVIEW_QUALITY_300 5610
#define IDB_PREVIEW_QUALITY_200 5611
#define IDB_PREVIEW_QUALITY_600 5612
#define IDB_PREVIEW_COLOUR_RED 5614
#define IDB_PREVIEW_COLOUR_YELLOW 5615
#define IDB_PREVIEW_COLOUR_GREEN_BLUE 5616

#endif
