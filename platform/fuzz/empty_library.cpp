// A library with no exports, standing in for one a fuzz target must not reach.
