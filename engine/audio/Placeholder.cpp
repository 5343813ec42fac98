// The audio module starts here.
