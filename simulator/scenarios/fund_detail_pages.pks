# Investor detail pages hold one DP and one bank account each: the client asks for the next
# page until the last.
set fund.dtlpage 1
end
