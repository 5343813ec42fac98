// Utilities start here.
