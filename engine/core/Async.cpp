// Async: placeholder.
