# The odd-lot board as a board watch meets it: orders added on both sides, a better bid, a
# modification to a new quantity, a removal, trades of quantity above 0 and of 0, an auction
# reference price, and a reference carrying an apostrophe.
inject boardchange 2 0 50 1250000 OD-B-1 A
inject boardchange 2 1 50 1262500 OD-S-1 A
inject boardchange 2 0 50 1255000 OD-B-2 A
inject boardchange 2 0 60 1255000 OD-B-2 U
inject boardchange 2 2 50 1262500 OD-T-1 A
inject boardchange 2 2 0 0 OD-T-2 A
inject boardchange 2 3 0 1260000 OD-R-1 A
inject boardchange 2 1 75 1270000 O'D-S-2 A
inject boardchange 2 0 50 1250000 OD-B-1 D
inject boardchange 2 1 75 1270000 O'D-S-2 D
end
