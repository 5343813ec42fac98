// The ui module starts here.
