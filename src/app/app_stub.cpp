// Keeps the app library non-empty before the shell sources are added.
