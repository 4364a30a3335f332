// Graphics: drawing on the planar VGA screen (points, lines, boxes, styles
// and tiles, circles, ellipses and arcs, region fills, scrolling of the
// view), graphics text, bit images and picture files.
//
// The functions dot(, mapx(, mapy(, gposx, gposy and get( are defined here
// in the function library's namespace (declared in funcs/dispatch.h).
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

}  // namespace tv::graphics
