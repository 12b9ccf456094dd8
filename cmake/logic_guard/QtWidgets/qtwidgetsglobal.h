// Put ahead of Qt's own headers on the logic layer's include path: every
// QtWidgets header includes this one, so a logic file that reaches for QtWidgets stops here.
#error "corvane_logic must not include QtWidgets: move the code to a view"
