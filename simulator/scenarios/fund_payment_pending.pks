# Fund orders are answered with 680 (held for payment): the client shows the text as a line.
set fund.reply 680
end
