// Stub: dialogs.
