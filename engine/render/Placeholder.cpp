// The render module starts here.
