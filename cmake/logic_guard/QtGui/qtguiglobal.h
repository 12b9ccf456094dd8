// Put ahead of Qt's own headers on the logic layer's include path: every
// QtGui header includes this one, so a logic file that reaches for QtGui stops here.
#error "corvane_logic must not include QtGui: move the code to a view"
