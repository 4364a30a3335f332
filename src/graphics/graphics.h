// Graphics: drawing on the planar VGA screen (points, lines, boxes, styles
// and tiles, circles, ellipses and arcs, region fills, scrolling of the
// view), graphics text, bit images and picture files.
#pragma once

namespace tv::graphics {

// Start-up: the DOS/V font query, the console hooks (cls, console, color,
// the graphics-text output destination).
void install();

bool active();

// Back to the state start-up leaves: text mode, every graphics setting at
// its default (drivers that run many sessions in one process).
void reset();

void stmt_screen();
void stmt_view();
void stmt_window();
void stmt_pset();
void stmt_line();
void stmt_circle();
void stmt_paint();
void stmt_roll();
void stmt_put();
void stmt_gsave();
void stmt_gload();
void stmt_gprint();
void stmt_glocate();
void stmt_gsize();
void stmt_gcolor();

// Functions, entered as the function handlers of funcs/dispatch.h are
// (routed by exec/functions.cpp).
void fn_get();    // get (x1, y1)-(x2, y2): a bit image
void fn_dot();    // dot(x, y)
void fn_mapx();   // mapx(x)
void fn_mapy();   // mapy(y)
void fn_gposx();  // gposx
void fn_gposy();  // gposy

}  // namespace tv::graphics
