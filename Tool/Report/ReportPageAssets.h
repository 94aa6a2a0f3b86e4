// The page's own style sheet and script, inline in every page: the script
// shows a filter box (name, title, kind, state) and a sort order over the
// files; the page reads the same without it.
#pragma once

extern const char* const GReportPageStyle;
extern const char* const GReportPageScript;
